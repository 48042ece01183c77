// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the settings file's text: what QSettings' INI reader makes of a line,
// written out so that every line either reads as QSettings reads it or is named as unreadable.
#include "settings_text.h"

#include <cstdint>
#include <optional>

#include "utf8.h"

namespace calvorex {

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// What QSettings trims around a name: every ASCII space character.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimmedName(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) {
        out += '?';  // a lone UTF-16 half, as Qt writes it in UTF-8
        return;
    }
    utf8::Append(out, cp);
}

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0, n = 0; i < text.size(); i += n)
        if (!utf8::Decode(text, i, n)) return false;
    return true;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// A key or section name as QSettings escapes it: %XX and %UXXXX, '\' for '/'. Its UTF-8
// decoding drops a byte-order mark at the start.
std::string UnescapedKey(std::string_view key) {
    if (key.starts_with(Bom)) key.remove_prefix(Bom.size());
    std::string out;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        if (c == '\\') {
            out += '/';
        } else if (c == '%' && i + 5 < key.size() && key[i + 1] == 'U' && IsHex(key[i + 2]) && IsHex(key[i + 3]) &&
                   IsHex(key[i + 4]) && IsHex(key[i + 5])) {
            std::uint32_t cp = 0;
            for (std::size_t k = 2; k <= 5; ++k) cp = cp * 16 + static_cast<std::uint32_t>(HexValue(key[i + k]));
            AppendUtf8(out, cp);
            i += 5;
        } else if (c == '%' && i + 2 < key.size() && IsHex(key[i + 1]) && IsHex(key[i + 2])) {
            AppendUtf8(out, static_cast<std::uint32_t>(HexValue(key[i + 1]) * 16 + HexValue(key[i + 2])));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string EscapedKey(std::string_view key) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < key.size();) {
        const char c = key[i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
            c == '.') {
            out += c;
            ++i;
            continue;
        }
        if (c == '/') {
            out += '\\';
            ++i;
            continue;
        }
        std::size_t n;
        const auto decoded = utf8::Decode(key, i, n);
        const std::uint32_t cp = decoded ? *decoded : static_cast<unsigned char>(c);
        i += n;
        const auto unit = [&](std::uint32_t u) {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) out += Digits[(u >> shift) & 0xF];
        };
        if (cp <= 0xFF) {
            out += '%';
            out += Digits[cp >> 4];
            out += Digits[cp & 0xF];
        } else if (cp <= 0xFFFF) {
            unit(cp);
        } else {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

struct DecodedValue {
    std::vector<std::string> Items;  // more than one only for a list
    bool List = false;
    bool QuoteOpen = false;
};

void ChopBlanks(std::string& s, std::size_t limit) {
    while (s.size() > limit && IsBlank(s.back())) s.pop_back();
}

// The value after '=' as QSettings unescapes it: quotes, backslash escapes, unquoted commas
// making a list, blanks around unquoted parts dropped.
DecodedValue DecodeValue(std::string_view raw) {
    DecodedValue d;
    std::string cur;
    bool inQuotes = false;
    bool quoted = false;
    bool firstChunk = true;
    // Escapes give UTF-16 code units; two halves in a row are one character.
    std::uint32_t high = 0;
    const auto flushHigh = [&] {
        if (high) cur += '?';
        high = 0;
    };
    const auto unit = [&](std::uint32_t u) {
        if (u >= 0xD800 && u <= 0xDBFF) {
            flushHigh();
            high = u;
        } else if (u >= 0xDC00 && u <= 0xDFFF && high) {
            AppendUtf8(cur, 0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00));
            high = 0;
        } else {
            flushHigh();
            AppendUtf8(cur, u);
        }
    };
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < raw.size() && IsBlank(raw[i])) ++i;
    };
    skipBlanks();
    std::size_t chop = 0;
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '\\') {
            ++i;
            if (i >= raw.size()) {
                chop = cur.size();  // a backslash that ends the value keeps the blanks before it
                break;
            }
            const char e = raw[i++];
            if (std::string_view("abfnrtv\"?'\\").find(e) != std::string_view::npos) flushHigh();
            switch (e) {
                case 'a': cur += '\a'; break;
                case 'b': cur += '\b'; break;
                case 'f': cur += '\f'; break;
                case 'n': cur += '\n'; break;
                case 'r': cur += '\r'; break;
                case 't': cur += '\t'; break;
                case 'v': cur += '\v'; break;
                case '"':
                case '?':
                case '\'':
                case '\\': cur += e; break;
                case 'x':
                    if (i < raw.size() && IsHex(raw[i])) {
                        std::uint32_t v = 0;
                        while (i < raw.size() && IsHex(raw[i])) v = ((v << 4) + static_cast<std::uint32_t>(HexValue(raw[i++]))) & 0xFFFF;
                        unit(v);
                    }
                    break;
                case '\n':
                case '\r':
                    // A line continued on the next; \r\n and \n\r are one break.
                    if (i < raw.size() && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e) ++i;
                    break;
                default:
                    if (e >= '0' && e <= '7') {
                        std::uint32_t v = static_cast<std::uint32_t>(e - '0');
                        while (i < raw.size() && raw[i] >= '0' && raw[i] <= '7')
                            v = ((v << 3) + static_cast<std::uint32_t>(raw[i++] - '0')) & 0xFFFF;
                        unit(v);
                    }
                    break;  // any other escaped character is dropped
            }
            chop = cur.size();
        } else if (c == '"') {
            ++i;
            flushHigh();
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chop = cur.size();
            }
        } else if (c == ',' && !inQuotes) {
            flushHigh();
            if (!quoted) ChopBlanks(cur, chop);
            d.List = true;
            d.Items.push_back(std::move(cur));
            cur.clear();
            quoted = false;
            ++i;
            skipBlanks();
            chop = 0;
        } else {
            std::size_t j = i + 1;
            while (j < raw.size() && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',') ++j;
            std::string_view chunk = raw.substr(i, j - i);
            flushHigh();
            // QSettings decodes the text of a value as one UTF-8 stream, which drops a
            // byte-order mark at its start. An escape that took the lead byte of a character
            // leaves its continuation bytes, each read as a replacement character.
            bool orphans = false;
            while (!chunk.empty() && (static_cast<unsigned char>(chunk.front()) & 0xC0) == 0x80) {
                cur += "\xEF\xBF\xBD";
                chunk.remove_prefix(1);
                orphans = true;
            }
            if (firstChunk && !orphans && chunk.starts_with(Bom)) chunk.remove_prefix(Bom.size());
            firstChunk = false;
            cur.append(chunk);
            i = j;
        }
    }
    flushHigh();
    if (!quoted) ChopBlanks(cur, chop);
    d.Items.push_back(std::move(cur));
    d.QuoteOpen = inQuotes;
    return d;
}

// What QSettings makes of a text beginning with '@': a typed value for its own forms, the
// text without one '@' for "@@".
StoredValue TypedValue(std::string text) {
    if (text.size() > 1 && text[0] == '@') {
        if (text.back() == ')') {
            static constexpr std::string_view Opaque[] = {"@ByteArray(", "@Variant(", "@DateTime("};
            for (const std::string_view prefix : Opaque)
                if (text.starts_with(prefix)) return OpaqueValue{std::move(text)};
            if (text == "@Invalid()") return OpaqueValue{std::move(text)};
            if (text.starts_with("@String(")) return text.substr(8, text.size() - 9);
            // A rectangle, size or point with the right number of fields; any other stays text.
            struct Geometry {
                std::string_view Prefix;
                std::size_t Fields;
            };
            static constexpr Geometry Geometries[] = {{"@Rect(", 4}, {"@Size(", 2}, {"@Point(", 2}};
            for (const Geometry& g : Geometries) {
                if (!text.starts_with(g.Prefix)) continue;
                std::size_t fields = 1;
                for (std::size_t k = g.Prefix.size(); k + 1 < text.size(); ++k) fields += text[k] == ' ';
                if (fields == g.Fields) return OpaqueValue{std::move(text)};
            }
        }
        if (text[1] == '@') return text.substr(1);
    }
    return text;
}

enum class LineKind : std::uint8_t { Blank, Comment, Section, BadSection, Entry, Bad };

struct Line {
    std::size_t Begin = 0;  // first byte of the line
    std::size_t End = 0;    // end of its content, continuation lines included
    std::size_t Next = 0;   // first byte after its line break
    std::size_t Equals = 0;  // the '=' of an entry
    LineKind Kind = LineKind::Blank;
    bool TopLevel = false;  // an entry at top level, or a section line that opens it
    std::string Key;
    std::string Problem;
};

// Calls f(line) for each logical line of text, in order.
template <typename F>
void ScanLines(std::string_view text, F&& f) {
    std::size_t pos = 0;
    std::size_t number = 0;
    enum class Section : std::uint8_t { Top, Other, Unknown } section = Section::Top;
    while (pos < text.size()) {
        ++number;
        const std::size_t firstNumber = number;
        Line line;
        line.Begin = pos;
        std::size_t i = pos;
        bool inQuotes = false;
        std::size_t equals = std::string_view::npos;
        std::size_t comment = std::string_view::npos;
        while (i < text.size()) {
            const char c = text[i];
            // After a comment starts nothing in the line is special any more.
            if (c == '\\' && comment == std::string_view::npos && i + 1 < text.size()) {
                const char e = text[i + 1];
                i += 2;
                if (e == '\n' || e == '\r') {
                    ++number;
                    if (i < text.size() && (text[i] == '\n' || text[i] == '\r') && text[i] != e) ++i;
                }
                continue;
            }
            if (c == '\n' || c == '\r') break;
            if (c == '"' && comment == std::string_view::npos) inQuotes = !inQuotes;
            else if (c == '=' && !inQuotes && comment == std::string_view::npos && equals == std::string_view::npos)
                equals = i;
            else if (c == ';' && !inQuotes && comment == std::string_view::npos) comment = i;
            ++i;
        }
        line.End = i;
        line.Equals = equals;
        if (i < text.size()) i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        line.Next = i;
        pos = i;

        const std::string_view raw = text.substr(line.Begin, line.End - line.Begin);
        const std::string_view content = Trimmed(raw);
        const std::string where = "line " + std::to_string(firstNumber);
        if (content.empty()) {
            line.Kind = LineKind::Blank;
        } else if (content.front() == ';') {
            line.Kind = LineKind::Comment;
        } else if (inQuotes) {
            line.Kind = LineKind::Bad;
            line.Problem = where + " has a quote that is not closed";
            if (content.front() == '[') section = Section::Unknown;
        } else if (content.front() == '[') {
            // A comment ends a section line too.
            const std::string_view header =
                comment == std::string_view::npos ? content : Trimmed(text.substr(line.Begin, comment - line.Begin));
            const std::size_t close = header.find(']');
            if (close == std::string_view::npos) {
                line.Kind = LineKind::BadSection;
                line.Problem = where + " opens a section without \"]\" (its lines are left out)";
                section = Section::Unknown;
            } else {
                line.Kind = LineKind::Section;
                // "general" in any case, as written: an escaped spelling names a group of its own.
                std::string name(TrimmedName(header.substr(1, close - 1)));
                for (char& ch : name)
                    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
                section = name == "general" ? Section::Top : Section::Other;
                line.TopLevel = section == Section::Top;
            }
        } else if (equals == std::string_view::npos || (comment != std::string_view::npos && comment < equals)) {
            line.Kind = LineKind::Bad;
            line.Problem = where + " has no \"=\"";
        } else {
            const std::size_t keyEnd = equals - line.Begin;
            line.Key = UnescapedKey(TrimmedName(raw.substr(0, keyEnd)));
            if (line.Key.empty()) {
                line.Kind = LineKind::Bad;
                line.Problem = where + " has no name before \"=\"";
            } else if (section == Section::Unknown) {
                line.Kind = LineKind::Bad;  // reported with its section line
            } else {
                line.Kind = LineKind::Entry;
                line.TopLevel = section == Section::Top && line.Key.find('/') == std::string::npos;
            }
        }
        f(line, comment);
    }
}

std::string_view ValueText(std::string_view text, const Line& line, std::size_t comment) {
    const std::size_t from = line.Equals + 1;
    const std::size_t to = comment == std::string_view::npos ? line.End : comment;
    return text.substr(from, to - from);
}

StoredValue ValueOf(std::string_view raw) {
    DecodedValue d = DecodeValue(raw);
    if (!d.List) return TypedValue(std::move(d.Items.front()));
    // A list is text only while no item is a typed value: "@@" stands for one '@', any other
    // item beginning with '@' makes the whole list a list of values.
    std::string joined;
    for (std::size_t k = 0; k < d.Items.size(); ++k) {
        std::string_view item = d.Items[k];
        if (!item.empty() && item[0] == '@') {
            if (item.size() < 2 || item[1] != '@') return OpaqueValue{std::string(raw)};
            item.remove_prefix(1);
        }
        if (k) joined += ", ";
        joined += item;
    }
    return joined;
}

}  // namespace

ParsedSettingsText ParseSettingsText(std::string_view bytes) {
    ParsedSettingsText out;
    if (bytes.find('\0') != std::string_view::npos) {
        out.Unusable = "it holds NUL bytes";
        return out;
    }
    if (bytes.starts_with(Bom)) {
        out.Problems.push_back("it starts with a byte-order mark");
        bytes.remove_prefix(Bom.size());
    }
    if (!IsUtf8(bytes)) {
        out.Unusable = "it is not UTF-8 text";
        out.Problems.clear();
        return out;
    }
    out.Clean.reserve(bytes.size());
    ScanLines(bytes, [&](const Line& line, std::size_t comment) {
        if (!line.Problem.empty()) out.Problems.push_back(line.Problem);
        if (line.Kind == LineKind::Bad || line.Kind == LineKind::BadSection) return;
        // A line that begins with the bytes of a byte-order mark must not become the first.
        if (out.Clean.empty() && bytes.substr(line.Begin).starts_with(Bom)) out.Clean += '\n';
        out.Clean.append(bytes.substr(line.Begin, line.Next - line.Begin));
        if (line.Kind == LineKind::Entry && line.TopLevel)
            out.Values.insert_or_assign(line.Key, ValueOf(ValueText(bytes, line, comment)));
    });
    return out;
}

std::string EncodeSettingsValue(const StoredValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (const auto* o = std::get_if<OpaqueValue>(&value)) return EncodeSettingsValue(o->Bytes);
    const std::string& text = std::get<std::string>(value);
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out;
    if (!text.empty() && text.front() == '@') out += '@';
    bool needsQuotes = !text.empty() && (IsBlank(text.front()) || IsBlank(text.back()));
    bool afterHex = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        bool hex = false;
        if (u >= 0x80) {
            // Text that is no UTF-8 must not make the whole file unreadable: such a byte is escaped.
            std::size_t n;
            if (utf8::Decode(text, i, n)) {
                out.append(text.substr(i, n));
            } else {
                out += "\\x";
                out += Digits[u >> 4];
                out += Digits[u & 0xF];
                hex = true;
            }
            i += n;
            afterHex = hex;
            continue;
        }
        ++i;
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\a': out += "\\a"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\v': out += "\\v"; break;
            default:
                // A hex digit right after a hex escape would extend it, so it is escaped too.
                if (u < 0x20 || u == 0x7F || (afterHex && IsHex(c))) {
                    out += "\\x";
                    if (u >= 0x10) out += Digits[u >> 4];
                    out += Digits[u & 0xF];
                    hex = true;
                } else {
                    if (c == ',' || c == ';' || c == '=') needsQuotes = true;
                    out += c;
                }
        }
        afterHex = hex;
    }
    return needsQuotes ? "\"" + out + "\"" : out;
}

std::string WithValues(std::string_view text, const std::vector<std::pair<std::string, StoredValue>>& values) {
    std::vector<Line> lines;
    ScanLines(text, [&](const Line& line, std::size_t) { lines.push_back(line); });
    std::map<std::string, std::vector<std::size_t>, std::less<>> at;  // the lines of each top-level name
    std::optional<std::size_t> lastTop;        // the last top-level entry
    std::optional<std::size_t> generalHeader;  // the first [General] line
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const Line& l = lines[k];
        if (l.Kind == LineKind::Section && l.TopLevel && !generalHeader) generalHeader = k;
        if (l.Kind == LineKind::Entry && l.TopLevel) {
            at[l.Key].push_back(k);
            lastTop = k;
        }
    }
    const std::string_view breakText = [&] {
        const std::size_t nl = text.find_first_of("\r\n");
        if (nl != std::string_view::npos && text.substr(nl).starts_with("\r\n")) return std::string_view("\r\n");
        return std::string_view("\n");
    }();

    // The last value given for a name is the one kept.
    std::map<std::string_view, const StoredValue*, std::less<>> lastValue;
    for (const auto& [name, value] : values) lastValue[name] = &value;

    std::vector<std::optional<std::string>> replacement(lines.size());
    std::string added;
    for (const auto& [name, value] : values) {
        const auto final = lastValue.find(name);
        if (final == lastValue.end() || final->second != &value) continue;
        const std::string entry = EscapedKey(name) + "=" + EncodeSettingsValue(value);
        const auto it = at.find(name);
        if (it == at.end()) {
            added += entry;
            added += breakText;
            continue;
        }
        for (const std::size_t k : it->second) replacement[k] = std::string();
        replacement[it->second.back()] = entry;
    }

    std::string out;
    out.reserve(text.size() + added.size() + 16);
    const std::optional<std::size_t> insertAfter = lastTop ? lastTop : generalHeader;
    if (!insertAfter && !added.empty()) {
        out += "[General]";
        out += breakText;
        out += added;
        if (!text.empty()) out += breakText;
    }
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const Line& l = lines[k];
        const std::string_view lineBreak = text.substr(l.End, l.Next - l.End);
        if (replacement[k]) {
            if (!replacement[k]->empty()) {
                out += *replacement[k];
                out += lineBreak.empty() ? breakText : lineBreak;
            }
        } else {
            out.append(text.substr(l.Begin, l.Next - l.Begin));
            if (insertAfter && k == *insertAfter && lineBreak.empty() && !added.empty()) {
                // A last line ending in a lone backslash, or in a continued line break, would take
                // the next line as its own continuation: an empty line ends it first.
                std::size_t slashes = 0;
                while (slashes < l.End - l.Begin && text[l.End - 1 - slashes] == '\\') ++slashes;
                const char last = text[l.End - 1];
                if (slashes % 2 == 1 || last == '\r' || last == '\n') out += breakText;
                out += breakText;
            }
        }
        if (insertAfter && k == *insertAfter) out += added;
    }
    return out;
}

}  // namespace calvorex
