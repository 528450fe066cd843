// The character maps of a saved PDF, rewritten so that radicals read as ideographs.
#include "reports/pdftextlayer.h"

#include <gtest/gtest.h>

using namespace reports;

namespace {

QByteArray cmap(const QByteArray& blocks) {
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
           blocks + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

} // namespace

TEST(PdfTextLayer, RadicalsInEveryFormOfMappingReadAsTheirIdeographs) {
    struct Case {
        const char* what;
        QByteArray blocks;
        QByteArray want; // the blocks written again; empty: unchanged
    } cases[] = {
        {"a map without radicals stays byte for byte",
         "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0003> [<4F1A> <5458> <5145> ]\nendbfrange\n", ""},
        {"radicals in a range's list", "1 beginbfrange\n<0001> <0003> [<2F47> <91D1> <2F3E> ]\nendbfrange\n",
         "3 beginbfchar\n<0001> <65E5>\n<0002> <91D1>\n<0003> <6236>\nendbfchar\n"},
        // Consecutive radicals are one range in the map; their ideographs are not
        // consecutive (⼀ 一 U+4E00, ⼁ 丨 U+4E28), so the range comes apart.
        {"a counting range of radicals", "1 beginbfrange\n<0004> <0005> <2F00>\nendbfrange\n",
         "2 beginbfchar\n<0004> <4E00>\n<0005> <4E28>\nendbfchar\n"},
        {"single mappings, one of two characters",
         "2 beginbfchar\n<0007> <2FA6>\n<0008> <00660069>\nendbfchar\n",
         "2 beginbfchar\n<0007> <91D1>\n<0008> <00660069>\nendbfchar\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray in = cmap(c.blocks);
        EXPECT_EQ(withIdeographsInCMap(in), c.want.isEmpty() ? in : cmap(c.want));
    }

    // What the font drew decides between ideographs that share a radical's glyph: ⼾ is
    // 户 in a simplified Chinese font, 戶 by its compatibility form.
    const QByteArray in = cmap("1 beginbfchar\n<0001> <2F3E>\nendbfchar\n");
    EXPECT_EQ(withIdeographsInCMap(in, {{char16_t(0x2F3E), QChar(0x6237)}}),
              cmap("1 beginbfchar\n<0001> <6237>\nendbfchar\n"));

    // A map it cannot read is left as it was.
    const QByteArray odd = cmap("1 beginbfrange\n<0001> <0002> /Unknown\nendbfrange\n");
    EXPECT_EQ(withIdeographsInCMap(odd), odd);
}

TEST(PdfTextLayer, AFileOfAnotherFormComesBackAsItWas) {
    for (const QByteArray& pdf : {QByteArray(), QByteArray("%PDF-1.4\nnot a document"),
                                  QByteArray("%PDF-1.5\n1 0 obj\n<< /ToUnicode 2 0 R >>\nendobj\n"
                                             "startxref\n999999\n%%EOF\n")})
        EXPECT_EQ(withIdeographsInTextLayer(pdf), pdf);
}
