// What the replay table's window keeps between runs, in a section of its own of the settings
// file: its place and size, its columns' order and widths, its sort, its filter and its chart.
// A value
// that cannot be read back is left at its default.
#pragma once

#include "replay_order.h"

#include <QRect>
#include <QString>
#include <string>
#include <utility>
#include <vector>

class TIniFile;

struct TReplayTableState
{
    struct TColumn
    {
        int logical; // the column's number in the rows
        int width;
        bool operator==(const TColumn &) const = default;
    };

    QRect geometry;               // empty: where the window manager puts it
    std::vector<TColumn> columns; // in the order shown; empty: the default
    int sortColumn = 1;           // the name
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    TReplayOrder::TFilter filter;
    bool chartShown = true;
    std::vector<int> split; // the table's and the chart's heights; empty: the default

    static constexpr const char *kSection = "ReplayTable";

    static TReplayTableState Read(const TIniFile &ini);
    // Each key of the section with its value's text.
    std::vector<std::pair<std::string, std::string>> Values() const;
};
