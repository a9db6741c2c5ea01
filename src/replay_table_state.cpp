/*
 * Converts the window's layout and filter to settings entries and back. Read checks each entry by
 * itself and falls back to a default where one is missing or unusable, so a bad entry does not
 * spoil the rest. Values gives the entries as pairs of key and text and leaves the writing to its
 * caller. The keys and text forms in the two must match: a change in one needs the same change in
 * the other.
 */
#include "replay_table_state.h"

#include "replay_rows.h"
#include "vcl/IniFiles.h"

#include <QStringList>
#include <set>

namespace {

// All or nothing: one part that is not a whole number, or does not fit an int, empties the result.
// "340, 300" gives 340 and 300, while "340,x" gives nothing. An empty text splits into one empty
// part, which fails too, so a missing entry also gives nothing.
std::vector<int> Numbers(const std::string &text, QChar separator)
{
    std::vector<int> numbers;
    for (const QString &part : QString::fromStdString(text).split(separator)) {
        bool ok = false;
        numbers.push_back(part.trimmed().toInt(&ok));
        if (!ok)
            return {};
    }
    return numbers;
}

QRect GeometryOf(const std::string &text)
{
    const std::vector<int> numbers = Numbers(text, QLatin1Char(','));
    // The position may be negative, as on a screen left of the primary one, but the size must be
    // positive: "-1200,40,900,600" is accepted. The empty rectangle tells SetState to leave the
    // window as it is.
    if (numbers.size() != 4 || numbers[2] <= 0 || numbers[3] <= 0)
        return {};
    return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

// "column:width,..." in the order shown; every column once, else nothing.
std::vector<TReplayTableState::TColumn> ColumnsOf(const std::string &text)
{
    std::vector<TReplayTableState::TColumn> columns;
    std::set<int> seen;
    for (const QString &part : QString::fromStdString(text).split(QLatin1Char(','))) {
        const std::vector<int> pair = Numbers(part.toStdString(), QLatin1Char(':'));
        // insert reports whether the number is new, so a repeated column, as in "0:40,0:60",
        // rejects the whole text.
        if (pair.size() != 2 || pair[0] < 0 || pair[0] >= TReplayRows::ColumnCount || pair[1] < 0 ||
            !seen.insert(pair[0]).second)
            return {};
        columns.push_back({pair[0], pair[1]});
    }
    // With repeats and numbers out of range already refused, the right count means every column is
    // there, as SetState's moves need.
    if (columns.size() != size_t(TReplayRows::ColumnCount))
        return {};
    return columns;
}

// The car's code, or its name as files kept before the code was kept; -1 for any car.
int CarOf(const std::string &text)
{
    bool isCode = false;
    const int code = QString::fromStdString(text).toInt(&isCode);
    // A number is never tried as a name, so "300" gives -1 without a search.
    if (isCode)
        return code >= 0 && code <= 255 ? code : -1;
    const QString name = QString::fromStdString(text);
    // The counter is an int because a std::uint8_t could not pass 255 to end the loop. Where
    // several codes share a name, the lowest one is taken.
    for (int car = 0; car <= 255 && !name.isEmpty(); ++car) {
        for (const TReplaySide side : {TReplaySide::Sr2Folder, TReplaySide::TmpFolder}) {
            if (CarName(std::uint8_t(car), side) == name)
                return car;
        }
    }
    return -1;
}

} // namespace

TReplayTableState TReplayTableState::Read(const TIniFile &ini)
{
    const std::string kSection = TReplayTableState::kSection;
    TReplayTableState state;
    state.geometry = GeometryOf(ini.ReadString(kSection, "Geometry", ""));
    state.columns = ColumnsOf(ini.ReadString(kSection, "Columns", ""));
    // An absent entry gives the default column back, and a number outside the table's columns
    // leaves it in place.
    const int column = ini.ReadInteger(kSection, "SortColumn", state.sortColumn);
    if (column >= 0 && column < TReplayRows::ColumnCount)
        state.sortColumn = column;
    if (ini.ReadInteger(kSection, "SortDescending", 0) == 1)
        state.sortOrder = Qt::DescendingOrder;
    state.filter.text = QString::fromStdString(ini.ReadString(kSection, "Filter", ""));
    const int mode = ini.ReadInteger(kSection, "Mode", -1);
    if (mode >= 1 && mode <= 4)
        state.filter.mode = mode;
    state.filter.car = CarOf(ini.ReadString(kSection, "Car", ""));
    state.filter.driver = QString::fromStdString(ini.ReadString(kSection, "Driver", ""));
    state.filter.bestOnly = ini.ReadInteger(kSection, "BestOnly", 0) == 1;
    state.chartShown = ini.ReadInteger(kSection, "Chart", 1) != 0;
    state.split = Numbers(ini.ReadString(kSection, "Split", ""), QLatin1Char(','));
    // SetState checks only that the split is not empty before it reads both heights, so anything
    // but two usable numbers is cleared here.
    if (state.split.size() != 2 || state.split[0] < 0 || state.split[1] < 0)
        state.split.clear();
    return state;
}

std::vector<std::pair<std::string, std::string>> TReplayTableState::Values() const
{
    QStringList columnTexts;
    for (const TColumn &column : columns)
        columnTexts << QStringLiteral("%1:%2").arg(column.logical).arg(column.width);
    // What is not set becomes an empty text, which Read turns back into the same unset value; for
    // the car, -1 is written as an empty text and CarOf returns it as -1.
    const QString geometryText = geometry.isEmpty() ? QString()
                                                    : QStringLiteral("%1,%2,%3,%4")
                                                          .arg(geometry.x())
                                                          .arg(geometry.y())
                                                          .arg(geometry.width())
                                                          .arg(geometry.height());
    return {
        {"Geometry", geometryText.toStdString()},
        {"Columns", columnTexts.join(QLatin1Char(',')).toStdString()},
        {"SortColumn", std::to_string(sortColumn)},
        {"SortDescending", sortOrder == Qt::DescendingOrder ? "1" : "0"},
        {"Filter", filter.text.toStdString()},
        {"Mode", std::to_string(filter.mode)},
        {"Car", filter.car >= 0 ? std::to_string(filter.car) : std::string()},
        {"Driver", filter.driver.toStdString()},
        {"BestOnly", filter.bestOnly ? "1" : "0"},
        {"Chart", chartShown ? "1" : "0"},
        {"Split", split.empty() ? "" : std::to_string(split[0]) + "," + std::to_string(split[1])}};
}
