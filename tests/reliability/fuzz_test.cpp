// Seeded fuzzing of the text the operator types that the rules parse: dates and times,
// money, and the in-memory filters. Random and mutated inputs for a bounded number of
// rounds (the sanitizers of the test build catch what a crash would not show); the
// properties checked are the ones a wrong parse would break.
#include "core/datetext.h"
#include "core/money.h"
#include "db/filter.h"

#include <QDate>
#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

constexpr int kRounds = 20000;

const QStringList kSeeds = {
    QStringLiteral("2024-05-10 10:00:00"), QStringLiteral("2024-05-10"), QStringLiteral("1999-12-31 23:59:59"),
    QStringLiteral("2024-02-29"), QStringLiteral("12.50"), QStringLiteral("-0.01"), QStringLiteral("1e309"),
    QStringLiteral("."), QStringLiteral("-"), QStringLiteral("99999999999999999999"), QStringLiteral("会员'卡%*"),
    QStringLiteral("😀"), QString()};

const QString kAlphabet = QStringLiteral("0123456789-:. e+E,%*'\"\\/_年月日元😀\t\n\x01");

QString mutate(QRandomGenerator& r, QString s) {
    const int edits = 1 + static_cast<int>(r.bounded(4));
    for (int i = 0; i < edits; ++i) {
        const QChar c = kAlphabet.at(static_cast<int>(r.bounded(static_cast<quint32>(kAlphabet.size()))));
        const int at = s.isEmpty() ? 0 : static_cast<int>(r.bounded(static_cast<quint32>(s.size() + 1)));
        switch (r.bounded(4)) {
        case 0: s.insert(at, c); break;
        case 1: if (at < s.size()) s.remove(at, 1); break;
        case 2: if (at < s.size()) s[at] = c; break;
        default: s = s.repeated(1 + static_cast<int>(r.bounded(3))); break;
        }
    }
    return s.left(400);
}

QString input(QRandomGenerator& r) {
    if (r.bounded(3) == 0) {
        QString s;
        const int n = static_cast<int>(r.bounded(30));
        for (int i = 0; i < n; ++i) s += kAlphabet.at(static_cast<int>(r.bounded(static_cast<quint32>(kAlphabet.size()))));
        return s;
    }
    return mutate(r, kSeeds.at(static_cast<int>(r.bounded(static_cast<quint32>(kSeeds.size())))));
}

TEST(Fuzz, DateAndTimeTextParseToValidValuesOrNothing) {
    QRandomGenerator r(17);
    for (int i = 0; i < kRounds; ++i) {
        const QString s = input(r);
        const QDateTime t = core::parseDateTime(s);
        // Whatever parses reads back as the stored form and parses to itself.
        if (t.isValid()) {
            ASSERT_EQ(core::parseDateTime(core::dateTimeText(t)), t) << s.toStdString();
        }
        const QDate d = core::parseDate(s);
        if (d.isValid()) {
            ASSERT_EQ(core::parseDate(core::dateText(d)), d) << s.toStdString();
        }
    }
}

TEST(Fuzz, MoneyParsesToWholeCentsThatPrintBack) {
    QRandomGenerator r(29);
    for (int i = 0; i < kRounds; ++i) {
        const QString s = input(r);
        core::Money m;
        if (!core::Money::parse(s, &m)) continue;
        // A parsed amount is a finite number of cents that reads back as itself.
        core::Money again;
        ASSERT_TRUE(core::Money::parse(QString::number(m.cents() / 100.0, 'f', 2), &again)) << s.toStdString();
        ASSERT_EQ(again.cents(), m.cents()) << s.toStdString();
    }
}

TEST(Fuzz, FiltersMatchTypedTextLiterally) {
    QRandomGenerator r(43);
    for (int i = 0; i < kRounds; ++i) {
        const QString typed = input(r);
        const QString cellText = mutate(r, typed);
        const auto cell = [&](const QString&) { return QVariant(cellText); };
        const bool contains = db::Filter::contains(QStringLiteral("c"), typed).matches(cell);
        // Quotes, "%" and "*" are plain characters: no match that the text does not hold.
        if (contains) {
            ASSERT_TRUE(cellText.contains(typed, Qt::CaseInsensitive)) << typed.toStdString();
        }
        if (cellText.contains(typed)) {
            ASSERT_TRUE(contains) << typed.toStdString() << " in " << cellText.toStdString();
        }
        ASSERT_EQ(db::Filter::equals(QStringLiteral("c"), typed).matches([&](const QString&) { return QVariant(typed); }),
                  true)
            << typed.toStdString();
        const db::Filter both = db::Filter::contains(QStringLiteral("c"), typed) &&
                                db::Filter::notEquals(QStringLiteral("c"), cellText);
        ASSERT_FALSE(both.matches(cell)) << typed.toStdString();
    }
}

} // namespace
