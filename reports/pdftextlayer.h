#pragma once
// The text layer of a saved report: what a reader gives back when the file is searched
// or copied from.
//
// The CJK fonts draw an ideograph and its Kangxi radical (日 U+65E5 and ⽇ U+2F47, 金 and
// ⾦) with one glyph, and the PDF writer names each glyph by the lowest code point that
// maps to it, which is the radical. Copied or searched, a saved report then reads "⾦额"
// and a search for "金额" finds nothing. The fonts' character maps (ToUnicode) are
// rewritten here so that such glyphs read as their ideographs.
#include <QByteArray>
#include <QChar>
#include <QHash>

namespace reports {

// The ideograph that a radical's glyph was drawn for (⼾ -> 户 in a simplified Chinese
// font). A radical not listed reads as its compatibility form (⽇ -> 日).
using RadicalReadings = QHash<char16_t, QChar>;

// The PDF with every font's character map naming radicals as their ideographs, and the
// cross-reference table moved with what moved. A file of another form (compressed maps,
// cross-reference streams) comes back as it was.
QByteArray withIdeographsInTextLayer(const QByteArray& pdf, const RadicalReadings& readings = {});

// One character map (the CMap text of a ToUnicode stream) rewritten the same way; the
// same bytes when nothing in it names a radical.
QByteArray withIdeographsInCMap(const QByteArray& cmap, const RadicalReadings& readings = {});

} // namespace reports
