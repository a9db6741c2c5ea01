/*
 * Finds and changes values in INI text held in memory, touching no file. SplitLines cuts the text
 * into offsets, Classify interprets one line at a time, and FindSection uses both to bound the
 * section searched. SetValue edits a copy at those offsets instead of rebuilding the text, so
 * comments, blank lines and unrelated entries survive byte for byte. Reading and writing share the
 * same matching, so both act on the first matching key of the first matching section.
 */
#include "win/profile_text.h"

#include <vector>

namespace profile {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

struct Line
{
    size_t begin; // first byte of the content
    size_t end;   // one past the content, where the line end starts
    size_t next;  // first byte of the next line
};

// Accepts \r\n, \n and a lone \r, even mixed. "a\r\nb" gives {0, 1, 3} and {3, 4, 4}; end equals
// next only on a last line without a line end. A leading byte-order mark is skipped, or it would
// hide a section header on the first line.
std::vector<Line> SplitLines(std::string_view text)
{
    std::vector<Line> lines;
    size_t pos = text.starts_with(kUtf8Bom) ? kUtf8Bom.size() : 0;
    while (pos < text.size()) {
        const size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            lines.push_back({pos, text.size(), text.size()});
            break;
        }
        // compare shortens its range at the end of the text, so a final lone \r is handled without
        // reading past it.
        const size_t next = text.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
        lines.push_back({pos, end, next});
        pos = next;
    }
    return lines;
}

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

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

// Removes one matching pair only: "'a'" becomes "a", while a single quote character on its own
// stays, thanks to the size check.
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
    // Both views point into the text given to Classify, which must outlive the entry.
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
        // The last bracket closes the name, so "[a]b]" names "a]b", and anything after it is
        // ignored. Without a closing bracket the line is Other, even if it holds an equals sign.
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
    // Both pointers lie in the same text, so their difference is the indent: for "  Key = 1" the
    // offset is the line's begin plus 2.
    entry.nameOffset = line.begin + size_t(content.data() - raw.data());
    return entry;
}

// The lines of the first section named `section`: [first, last) indices, header excluded.
struct SectionSpan
{
    size_t header;
    size_t first;
    size_t last;
};

std::optional<SectionSpan> FindSection(std::string_view text, const std::vector<Line> &lines,
                                       std::string_view section)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        const Entry e = Classify(text, lines[i]);
        if (e.kind != Entry::Section || !SameName(e.name, section))
            continue;
        size_t last = i + 1;
        // The section runs to the next header of any name. A later section with the same name is
        // not searched.
        while (last < lines.size() && Classify(text, lines[last]).kind != Entry::Section)
            ++last;
        return SectionSpan{i, i + 1, last};
    }
    return std::nullopt;
}

// The first line end found decides the style for added lines; text without one gets \r\n.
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
    const std::vector<Line> lines = SplitLines(text);
    const auto span = FindSection(text, lines, section);
    if (!span)
        return std::nullopt;
    for (size_t i = span->first; i < span->last; ++i) {
        const Entry e = Classify(text, lines[i]);
        if (e.kind == Entry::Key && SameName(e.name, key))
            return std::string(e.value);
    }
    return std::nullopt;
}

std::string SetValue(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value)
{
    const std::string_view eol = LineEndOf(text);
    const std::vector<Line> lines = SplitLines(text);
    // Edits go to this copy, so the offsets and views into `text` stay valid until the single
    // change is made.
    std::string out(text);

    const auto span = FindSection(text, lines, section);
    if (!span) {
        if (!out.empty() && out.back() != '\n' && out.back() != '\r')
            out += eol;
        out.append("[").append(section).append("]").append(eol);
        out.append(key).append("=").append(value).append(eol);
        return out;
    }

    // Starts at the header, so in a section without keys the new entry goes directly below it;
    // otherwise it follows the last key, ahead of trailing blanks and comments.
    size_t lastKey = span->header;
    for (size_t i = span->first; i < span->last; ++i) {
        const Entry e = Classify(text, lines[i]);
        if (e.kind != Entry::Key)
            continue;
        if (SameName(e.name, key)) {
            std::string entry(e.name);
            entry.append("=").append(value);
            // Replaces from the key to the end of the content, keeping the indent, the existing
            // spelling of the key and the line end. Setting "  Key = 1" to 2 gives "  Key=2".
            return out.replace(e.nameOffset, lines[i].end - e.nameOffset, entry);
        }
        lastKey = i;
    }

    const Line &after = lines[lastKey];
    std::string entry = std::string(key) + "=" + std::string(value) + std::string(eol);
    // Without this, adding k=v after a final "[a]" would give "[a]k=v" on one line.
    if (after.end == after.next) // the last line of a file without a final line end
        entry.insert(0, eol);
    return out.insert(after.next, entry);
}

} // namespace profile
