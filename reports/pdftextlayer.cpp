/*
 * Turns the radicals named in a finished PDF's character maps into ideographs, working on the
 * bytes in memory. The startxref number leads to the cross-reference table, the table to each map
 * stream, and the stream's mapping blocks are split into tokens, read as code and text pairs,
 * substituted and written again. Changes are collected as edits against the original bytes and
 * applied together at the end, so positions found while parsing stay valid. Stream lengths, table
 * offsets and the startxref number are edited along with the text. A map that does not parse is
 * left as it was, and an unreadable table leaves the whole file so.
 */
#include "reports/pdftextlayer.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace reports {
namespace {

// The radical blocks: CJK Radicals Supplement and Kangxi Radicals.
bool isRadical(char16_t u) {
    // The two blocks adjoin (2E80..2EFF and 2F00..2FDF), so one range covers both.
    return u >= 0x2E80 && u <= 0x2FDF;
}

// The ideograph a radical stands for (⽇ -> 日); the character itself when it has none.
QChar ideographOf(QChar c, const RadicalReadings& readings) {
    if (!isRadical(c.unicode())) return c;
    // The caller's reading goes first because the compatibility form can be the wrong character
    // for a font: ⼾ U+2F3E normalizes to 戶, not 户.
    if (const auto r = readings.constFind(c.unicode()); r != readings.constEnd()) return *r;
    const QString n = QString(c).normalized(QString::NormalizationForm_KC);
    // Callers replace one QChar in place, so only a result of one unit can be used. Many
    // characters of the supplement block have no compatibility form and come back unchanged.
    return n.size() == 1 ? n.front() : c;
}

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// The tokens of a CMap's mapping blocks: <hex>, [, ], numbers and keywords.
struct Token {
    enum Kind { Hex, Open, Close, Word } kind;
    QByteArray text; // the hex digits, or the word
};

// "1 beginbfchar <0003> <2F47>" gives two Words and two Hex tokens, the latter without their
// brackets. Only a "<" that is never closed fails here; odd words pass and are refused by
// mappings().
std::optional<std::vector<Token>> tokens(const QByteArray& s) {
    std::vector<Token> out;
    qsizetype i = 0;
    while (i < s.size()) {
        const char c = s.at(i);
        if (isSpace(c)) {
            ++i;
        } else if (c == '<') {
            const qsizetype end = s.indexOf('>', i);
            if (end < 0) return std::nullopt;
            out.push_back({Token::Hex, s.mid(i + 1, end - i - 1)});
            i = end + 1;
        } else if (c == '[' || c == ']') {
            out.push_back({c == '[' ? Token::Open : Token::Close, {}});
            ++i;
        } else {
            qsizetype end = i;
            // A word also ends at a bracket, so "beginbfchar<0003>" still splits in two. The first
            // character is neither space nor an opening bracket, so the loop takes at least one
            // and the scan moves on.
            while (end < s.size() && !isSpace(s.at(end)) && s.at(end) != '<' && s.at(end) != '[' &&
                   s.at(end) != ']')
                ++end;
            out.push_back({Token::Word, s.mid(i, end - i)});
            i = end;
        }
    }
    return out;
}

// Four digits make one big-endian UTF-16 unit: "2F47" becomes U+2F47. A character beyond the basic
// plane is two units and passes through as its surrogate pair.
std::optional<QString> utf16(const QByteArray& hex) {
    if (hex.size() % 4 != 0) return std::nullopt;
    const QByteArray bytes = QByteArray::fromHex(hex);
    QString s;
    // Without the uchar casts a byte of 0x80 or more would be sign-extended where char is signed
    // and overwrite the high half of the unit.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        s += QChar(static_cast<char16_t>((static_cast<uchar>(bytes.at(i)) << 8) |
                                         static_cast<uchar>(bytes.at(i + 1))));
    return s;
}

// The reverse of utf16(): each unit is padded to four digits, so "A" gives "0041".
QByteArray hexOf(const QString& s) {
    QByteArray out;
    for (QChar c : s)
        out += QByteArray::number(c.unicode(), 16).toUpper().rightJustified(4, '0');
    return out;
}

// The digit count is part of a code's identity in a CMap, so 3 from a four-digit range has to come
// out as "0003", not "3".
QByteArray hexOf(uint code, qsizetype digits) {
    return QByteArray::number(code, 16).toUpper().rightJustified(digits, '0');
}

struct Mapping {
    QByteArray code; // the glyph's code, as many hex digits as the map gives it
    QString text;
};

// The mappings of the bfchar and bfrange blocks, in order; nullopt for anything else.
std::optional<std::vector<Mapping>> mappings(const std::vector<Token>& t) {
    std::vector<Mapping> out;
    size_t i = 0;
    // False past the end as well, so a block cut short ends its loop and then fails the check for
    // its closing word.
    auto hexAt = [&](size_t k) { return k < t.size() && t[k].kind == Token::Hex; };
    while (i < t.size()) {
        if (t[i].kind != Token::Word) return std::nullopt;
        const QByteArray w = t[i].text;
        ++i;
        if (w == "beginbfchar") {
            while (hexAt(i)) {
                if (!hexAt(i + 1)) return std::nullopt;
                const std::optional<QString> text = utf16(t[i + 1].text);
                if (!text) return std::nullopt;
                out.push_back({t[i].text, *text});
                i += 2;
            }
            if (i >= t.size() || t[i].text != "endbfchar") return std::nullopt;
            ++i;
        } else if (w == "beginbfrange") {
            while (hexAt(i)) {
                if (!hexAt(i + 1)) return std::nullopt;
                bool okLo = false, okHi = false;
                const uint lo = t[i].text.toUInt(&okLo, 16), hi = t[i + 1].text.toUInt(&okHi, 16);
                const qsizetype digits = t[i].text.size();
                if (!okLo || !okHi || hi < lo) return std::nullopt;
                i += 2;
                if (hexAt(i)) {
                    // Consecutive codes map to consecutive texts: the last unit counts up.
                    std::optional<QString> text = utf16(t[i].text);
                    // An empty text has no last unit to count up. Otherwise <0010> <0012> <2F47>
                    // gives 0010 -> 2F47, 0011 -> 2F48 and 0012 -> 2F49.
                    if (!text || text->isEmpty()) return std::nullopt;
                    for (uint code = lo; code <= hi; ++code) {
                        out.push_back({hexOf(code, digits), *text});
                        (*text)[text->size() - 1] = QChar(static_cast<char16_t>(text->back().unicode() + 1));
                    }
                    ++i;
                } else if (i < t.size() && t[i].kind == Token::Open) {
                    ++i;
                    // The bracketed form lists one text per code. Too few entries fail inside the
                    // loop, too many at the check for the closing bracket.
                    for (uint code = lo; code <= hi; ++code, ++i) {
                        if (!hexAt(i)) return std::nullopt;
                        const std::optional<QString> text = utf16(t[i].text);
                        if (!text) return std::nullopt;
                        out.push_back({hexOf(code, digits), *text});
                    }
                    if (i >= t.size() || t[i].kind != Token::Close) return std::nullopt;
                    ++i;
                } else {
                    return std::nullopt;
                }
            }
            if (i >= t.size() || t[i].text != "endbfrange") return std::nullopt;
            ++i;
        } else {
            // The count that opens a block.
            bool ok = false;
            (void)w.toInt(&ok);
            // The count's value is not used, only that it is a number. Any other word means
            // content this parser does not know; as the whole stretch is written anew, accepting
            // it would drop that content.
            if (!ok) return std::nullopt;
        }
    }
    return out;
}

// A replacement of `length` bytes at `at`, both measured in the original bytes, never in text
// already edited.
struct Edit {
    qsizetype at;
    qsizetype length;
    QByteArray bytes;
};

// Copies the gaps between edits and puts each replacement in its place: "abcdef" with "XY" for one
// byte at 2 gives "abXYdef". The edits may come in any order but must not overlap.
QByteArray applied(const QByteArray& s, std::vector<Edit> edits) {
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
    QByteArray out;
    out.reserve(s.size() + 1024);
    qsizetype from = 0;
    for (const Edit& e : edits) {
        out += s.mid(from, e.at - from);
        out += e.bytes;
        from = e.at + e.length;
    }
    out += s.mid(from);
    return out;
}

// Reads plain digits only, no sign and no leading space. `end` receives the position after the
// last digit and is left untouched when there is no number.
std::optional<qsizetype> numberAt(const QByteArray& s, qsizetype at, qsizetype* end = nullptr) {
    qsizetype i = at;
    while (i < s.size() && s.at(i) >= '0' && s.at(i) <= '9')
        ++i;
    if (i == at) return std::nullopt;
    if (end) *end = i;
    return s.mid(at, i - at).toLongLong();
}

qsizetype skipSpace(const QByteArray& s, qsizetype i) {
    while (i < s.size() && isSpace(s.at(i)))
        ++i;
    return i;
}

struct XrefEntry {
    qsizetype offset = 0;
    qsizetype digitsAt = 0; // where its ten offset digits stand in the file
    // Set for an "n" entry. A free entry holds no object's offset, so it is neither followed nor
    // moved.
    bool used = false;
};

// The classic cross-reference table that startxref points to.
std::optional<std::map<int, XrefEntry>> xrefTable(const QByteArray& pdf, qsizetype at) {
    // A cross-reference stream starts with an object header instead of this keyword, which is how
    // such files are turned away.
    if (!pdf.mid(at).startsWith("xref")) return std::nullopt;
    std::map<int, XrefEntry> out;
    qsizetype i = skipSpace(pdf, at + 4);
    while (i < pdf.size() && !pdf.mid(i).startsWith("trailer")) {
        qsizetype end = 0;
        // Each section opens with its first object number and its entry count: "0 6" is followed
        // by the entries of objects 0 to 5.
        const std::optional<qsizetype> first = numberAt(pdf, i, &end);
        if (!first) return std::nullopt;
        i = skipSpace(pdf, end);
        const std::optional<qsizetype> count = numberAt(pdf, i, &end);
        if (!count) return std::nullopt;
        i = skipSpace(pdf, end);
        for (qsizetype k = 0; k < *count; ++k) {
            // "oooooooooo ggggg n" and a two-byte end of line: twenty bytes.
            if (i + 18 > pdf.size()) return std::nullopt;
            const std::optional<qsizetype> offset = numberAt(pdf, i);
            if (!offset) return std::nullopt;
            // Ten offset digits, a space, five generation digits and a space put the type letter
            // at i + 17. The position of the digits is kept so that they can be overwritten later.
            out[static_cast<int>(*first + k)] = {*offset, i, pdf.at(i + 17) == 'n'};
            i += 20;
        }
        i = skipSpace(pdf, i);
    }
    return out;
}

// The edits that rewrite one ToUnicode stream object at `at`, when it names a radical.
std::vector<Edit> cmapEdits(const QByteArray& pdf, int object, qsizetype at,
                            const RadicalReadings& readings) {
    // Confirms that the table's offset really lands on this object. Objects of a generation other
    // than 0 do not match and stay as they are.
    const QByteArray head = QByteArray::number(object) + " 0 obj";
    if (!pdf.mid(at).startsWith(head)) return {};
    const qsizetype dictAt = pdf.indexOf("<<", at);
    const qsizetype dictEnd = pdf.indexOf(">>", dictAt);
    if (dictAt < 0 || dictEnd < 0) return {};
    const QByteArray dict = pdf.mid(dictAt + 2, dictEnd - dictAt - 2);
    // With a nested dictionary the ">>" found above would be the inner one's end, and filtered
    // data cannot be read as CMap text.
    if (dict.contains("<<") || dict.contains("/Filter")) return {};
    const qsizetype key = dict.indexOf("/Length");
    if (key < 0) return {};
    // `key` counts from the start of `dict`, while edits need file positions; 7 steps over
    // "/Length" itself.
    const qsizetype lengthAt = skipSpace(pdf, dictAt + 2 + key + 7);
    qsizetype lengthEnd = 0;
    const std::optional<qsizetype> length = numberAt(pdf, lengthAt, &lengthEnd);
    // A length kept in an object of its own ("12 0 R") is left alone.
    if (!length || skipSpace(pdf, lengthEnd) != dictEnd) return {};
    qsizetype dataAt = skipSpace(pdf, dictEnd + 2);
    if (!pdf.mid(dataAt).startsWith("stream")) return {};
    // Exactly one line end belongs to the keyword. Skipping white space freely here could swallow
    // bytes of the data and shift the range.
    dataAt += 6;
    if (pdf.mid(dataAt).startsWith("\r\n"))
        dataAt += 2;
    else if (pdf.mid(dataAt).startsWith("\n"))
        dataAt += 1;
    else
        return {};
    // The stated length must end right before "endstream"; otherwise the edit would replace the
    // wrong stretch of the file.
    if (dataAt + *length > pdf.size() || !pdf.mid(skipSpace(pdf, dataAt + *length)).startsWith("endstream"))
        return {};
    const QByteArray cmap = pdf.mid(dataAt, *length);
    const QByteArray fixed = withIdeographsInCMap(cmap, readings);
    if (fixed == cmap) return {};
    // The length's own text may change width too: going from 980 to 1010 moves everything behind
    // it by one more byte.
    return {Edit{lengthAt, lengthEnd - lengthAt, QByteArray::number(fixed.size())},
            Edit{dataAt, *length, fixed}};
}

} // namespace

// Keeps the text before and after the mapping blocks byte for byte and rebuilds what lies between.
// Ranges cannot survive the change: 2F47 and 2F48 are neighbours, but their ideographs 65E5 and
// 66F0 are not.
QByteArray withIdeographsInCMap(const QByteArray& cmap, const RadicalReadings& readings) {
    // The blocks run from the count before the first "beginbf..." to "endcmap".
    qsizetype first = -1;
    for (const char* begin : {"beginbfchar", "beginbfrange"}) {
        const qsizetype at = cmap.indexOf(begin);
        if (at >= 0 && (first < 0 || at < first)) first = at;
    }
    const qsizetype last = cmap.indexOf("endcmap");
    // A missing "endcmap" gives -1, which the second test catches as well.
    if (first < 0 || last < first) return cmap;
    // The old count stands on the same line before the keyword and must go with the block, or it
    // would be left in front of the new count. With no earlier line break this is 0.
    const qsizetype lineStart = cmap.lastIndexOf('\n', first) + 1;
    const std::optional<std::vector<Token>> t = tokens(cmap.mid(lineStart, last - lineStart));
    if (!t) return cmap;
    std::optional<std::vector<Mapping>> m = mappings(*t);
    if (!m) return cmap;

    bool changed = false;
    for (Mapping& each : *m)
        for (QChar& c : each.text)
            if (const QChar i = ideographOf(c, readings); i != c) {
                c = i;
                changed = true;
            }
    // The rebuilt form differs from the original even when no text does, so this return is what
    // lets cmapEdits() recognise an untouched map.
    if (!changed) return cmap;

    // Written again as single mappings, at most 100 to a block as the format allows.
    QByteArray blocks;
    // 250 mappings give blocks of 100, 100 and 50, in their old order.
    for (size_t from = 0; from < m->size(); from += 100) {
        const size_t to = std::min(m->size(), from + 100);
        blocks += QByteArray::number(static_cast<qulonglong>(to - from)) + " beginbfchar\n";
        for (size_t k = from; k < to; ++k)
            blocks += '<' + (*m)[k].code + "> <" + hexOf((*m)[k].text) + ">\n";
        blocks += "endbfchar\n";
    }
    return cmap.left(lineStart) + blocks + cmap.mid(last);
}

QByteArray withIdeographsInTextLayer(const QByteArray& pdf, const RadicalReadings& readings) {
    // A file updated by appending holds several of these; the last one is in force.
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (startxref < 0) return pdf;
    const qsizetype xrefNumberAt = skipSpace(pdf, startxref + 9);
    qsizetype xrefNumberEnd = 0;
    const std::optional<qsizetype> xrefAt = numberAt(pdf, xrefNumberAt, &xrefNumberEnd);
    if (!xrefAt) return pdf;
    const std::optional<std::map<int, XrefEntry>> xref = xrefTable(pdf, *xrefAt);
    if (!xref) return pdf;

    // Every font's character map, each once.
    std::vector<int> maps;
    static const QByteArray key("/ToUnicode");
    for (qsizetype at = pdf.indexOf(key); at >= 0; at = pdf.indexOf(key, at + key.size())) {
        const std::optional<qsizetype> object = numberAt(pdf, skipSpace(pdf, at + key.size()));
        // Fonts may share a map, and editing it twice would produce overlapping edits, which
        // applied() cannot take.
        if (object && std::find(maps.begin(), maps.end(), *object) == maps.end())
            maps.push_back(static_cast<int>(*object));
    }
    std::vector<Edit> edits;
    for (int object : maps) {
        const auto entry = xref->find(object);
        if (entry == xref->end() || !entry->second.used) continue;
        for (Edit& e : cmapEdits(pdf, object, entry->second.offset, readings))
            edits.push_back(std::move(e));
    }
    if (edits.empty()) return pdf;

    // Everything after an edit moves by what the edit added: the offsets in the table
    // and the table's own place.
    auto moved = [&edits](qsizetype offset) {
        // With edits at 900 (one byte longer) and 1000 (30 longer), an object at 5000 moves to
        // 5031 and one at 800 stays.
        qsizetype to = offset;
        for (const Edit& e : edits)
            if (e.at < offset) to += e.bytes.size() - e.length;
        return to;
    };
    // A copy, because moved() reads `edits` and must go on counting the stream edits alone. The
    // table edits added here put ten digits in place of ten and shift nothing.
    std::vector<Edit> all = edits;
    for (const auto& [object, entry] : *xref)
        if (entry.used)
            all.push_back(
                {entry.digitsAt, 10, QByteArray::number(moved(entry.offset)).rightJustified(10, '0')});
    all.push_back({xrefNumberAt, xrefNumberEnd - xrefNumberAt, QByteArray::number(moved(*xrefAt))});
    return applied(pdf, std::move(all));
}

} // namespace reports
