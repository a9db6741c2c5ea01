#include "os/profile_text.h"

#include "os/cp932.h"
#include "os/paths.h"

#include <algorithm>

namespace profile {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

struct Line
{
    size_t begin; // first byte of the content
    size_t end;   // one past the content, where the line end starts
    size_t next;  // first byte of the next line
};

// Walks the lines of a profile text one at a time, keeping none: a file of many lines costs
// no more memory than its own bytes.
class LineCursor
{
public:
    explicit LineCursor(std::string_view text)
        : FText(text)
        , FPos(text.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0)
    {
    }

    // The next line that holds anything: empty lines are never a section or an entry.
    bool Next(Line &line)
    {
        FPos = std::min(FText.find_first_not_of("\r\n", FPos), FText.size());
        if (FPos >= FText.size())
            return false;
        const size_t end = std::min(FText.find_first_of("\r\n", FPos), FText.size());
        const size_t next = end == FText.size()                  ? end
                            : FText.compare(end, 2, "\r\n") == 0 ? end + 2
                                                                 : end + 1;
        line = {FPos, end, next};
        FPos = next;
        return true;
    }

private:
    std::string_view FText;
    size_t FPos;
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view Unquote(std::string_view v)
{
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// One classified line of a profile file.
struct Entry
{
    enum Kind
    {
        Other,
        Section,
        Key
    } kind = Other;
    std::string_view name; // section name or key, trimmed
    std::string_view value;
    size_t nameOffset = 0; // where the key starts in the text
};

Entry Classify(std::string_view text, const Line &line)
{
    const std::string_view raw = text.substr(line.begin, line.end - line.begin);
    const std::string_view content = Trim(raw);
    Entry entry;
    if (content.empty() || content.front() == ';')
        return entry;
    if (content.front() == '[') {
        const size_t close = content.rfind(']');
        if (close != std::string_view::npos) {
            entry.kind = Entry::Section;
            entry.name = Trim(content.substr(1, close - 1));
        }
        return entry;
    }
    const size_t eq = content.find('=');
    if (eq == std::string_view::npos)
        return entry;
    entry.kind = Entry::Key;
    entry.name = Trim(content.substr(0, eq));
    entry.value = Unquote(Trim(content.substr(eq + 1)));
    entry.nameOffset = line.begin + size_t(content.data() - raw.data());
    return entry;
}

// Names are code page 932: single-byte ASCII letters match without regard to case, a
// double-byte character only as it stands (its trail byte may be a letter's code).
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (IsCp932LeadByte(a[i]) && i + 1 < a.size()) {
            if (a.substr(i, 2) != b.substr(i, 2))
                return false;
            ++i;
        } else if (paths::FoldCase(a[i]) != paths::FoldCase(b[i])) {
            return false;
        }
    }
    return true;
}

// Where the first section named `section` stands, and what it holds of `key`.
struct SectionScan
{
    bool found = false;
    Line header = {};
    Line lastKey = {};           // its last entry, or its header when it has none
    std::optional<Line> keyLine; // the entry of `key`
    Entry keyEntry;
};

SectionScan ScanSection(std::string_view text, std::string_view section, std::string_view key)
{
    SectionScan scan;
    LineCursor cursor(text);
    Line line;
    while (cursor.Next(line)) {
        const Entry e = Classify(text, line);
        if (!scan.found) {
            if (e.kind == Entry::Section && SameName(e.name, section)) {
                scan.found = true;
                scan.header = scan.lastKey = line;
            }
            continue;
        }
        if (e.kind == Entry::Section)
            break;
        if (e.kind != Entry::Key)
            continue;
        if (SameName(e.name, key)) {
            scan.keyLine = line;
            scan.keyEntry = e;
            break;
        }
        scan.lastKey = line;
    }
    return scan;
}

std::string_view LineEndOf(std::string_view text)
{
    const size_t pos = text.find_first_of("\r\n");
    if (pos == std::string_view::npos || text.compare(pos, 2, "\r\n") == 0)
        return "\r\n";
    return text[pos] == '\r' ? "\r" : "\n";
}

} // namespace

std::optional<std::string> FindValue(std::string_view text, std::string_view section,
                                     std::string_view key)
{
    const SectionScan scan = ScanSection(text, section, key);
    if (!scan.keyLine)
        return std::nullopt;
    return std::string(scan.keyEntry.value);
}

std::string SetValue(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value)
{
    const std::string_view eol = LineEndOf(text);
    const SectionScan scan = ScanSection(text, section, key);
    std::string out(text);

    if (!scan.found) {
        if (!out.empty() && out.back() != '\n' && out.back() != '\r')
            out += eol;
        out.append("[").append(section).append("]").append(eol);
        out.append(key).append("=").append(value).append(eol);
        return out;
    }
    if (scan.keyLine) {
        std::string entry(scan.keyEntry.name);
        entry.append("=").append(value);
        const size_t offset = scan.keyEntry.nameOffset;
        return out.replace(offset, scan.keyLine->end - offset, entry);
    }
    const Line &after = scan.lastKey;
    std::string entry = std::string(key) + "=" + std::string(value) + std::string(eol);
    if (after.end == after.next) // the last line of a file without a final line end
        entry.insert(0, eol);
    return out.insert(after.next, entry);
}

} // namespace profile
