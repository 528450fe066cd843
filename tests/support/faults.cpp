/*
 * Checks that an action on the database is all or nothing, by running it again and again with a
 * different step failing each time. A fault plan on the connection makes the commit fail, then the
 * first statement, the second and so on, until a run gets through. After each failure counted, a
 * text dump of all tables must equal the one taken before, and an error box must have appeared.
 * The last run must have changed the data.
 */
#include "tests/support/faults.h"

#include "db/faults.h"
#include "db/statement.h"

#include <algorithm>

namespace testsupport {
namespace {

// The type goes in front so that the integer 1, the real 1 and the text 1 differ in a dump.
// Seventeen digits are enough to tell any two doubles apart.
QString cell(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("null");
    switch (v.typeId()) {
    case QMetaType::LongLong: return QStringLiteral("integer:") + QString::number(v.toLongLong());
    case QMetaType::Double: return QStringLiteral("real:") + QString::number(v.toDouble(), 'g', 17);
    default: return QStringLiteral("text:") + v.toString();
    }
}

// What the operator should have read: the failure, not a success.
bool toldOfTheFailure(const PromptScript& prompts, size_t from) {
    for (size_t i = from; i < prompts.shown().size(); ++i)
        if (prompts.shown()[i].icon == ui::Icon::Error && prompts.shown()[i].text.contains(QStringLiteral("磁盘已满")))
            return true;
    return false;
}

QString difference(const QStringList& before, const QStringList& after) {
    QStringList lines;
    for (const QString& l : before)
        if (!after.contains(l)) lines << QStringLiteral("- ") + l;
    for (const QString& l : after)
        if (!before.contains(l)) lines << QStringLiteral("+ ") + l;
    if (lines.isEmpty()) lines << QStringLiteral("(same rows, another order)");
    // At most twelve lines, to keep the failure message readable.
    return lines.mid(0, 12).join(QLatin1Char('\n'));
}

} // namespace

// Each row becomes one line such as main.t|integer:1|text:x. Tables go by name and rows by rowid,
// so unchanged data gives the same list again.
QStringList dumpDatabase(db::Connection& c) {
    QStringList out;
    for (const char* schema : {"main", "temp"}) {
        QStringList tables;
        {
            const bool temp = QLatin1String(schema) == QLatin1String("temp");
            db::Statement st(c, QStringLiteral("select name from %1 where type='table' order by name")
                                    .arg(temp ? QStringLiteral("sqlite_temp_master") : QStringLiteral("main.sqlite_master")));
            while (st.next()) tables << st.value(0).toString();
        }
        for (const QString& t : tables) {
            const QString name = QLatin1String(schema) + QLatin1Char('.') + t;
            const bool hasRowId = t != QStringLiteral("sqlite_sequence");
            db::Statement st(c, QStringLiteral("select * from %1.[%2]%3")
                                    .arg(QLatin1String(schema), t, hasRowId ? QStringLiteral(" order by rowid") : QStringLiteral(" order by 1")));
            while (st.next()) {
                QStringList cells{name};
                for (int i = 0; i < st.columnCount(); ++i) cells << cell(st.value(i));
                out << cells.join(QLatin1Char('|'));
            }
        }
    }
    return out;
}

FaultRuns runWithEveryFault(db::Connection& c, const PromptScript& prompts, const std::function<void(const Press&)>& act,
                            const std::function<void()>& shown) {
    FaultRuns runs;
    QStringList before = dumpDatabase(c);
    db::FaultPlan plan;
    const auto attempt = [&](const QString& where) {
        // Boxes shown before this attempt are not counted, so an old error box cannot pass for the
        // new one.
        const size_t told = prompts.shown().size();
        bool pressed = false;
        act([&](const std::function<void()>& button) {
            pressed = true;
            // The plan is attached only while the button runs, so statements made in setting up
            // the gesture are neither counted nor made to fail.
            c.setFaultPlan(&plan);
            button();
            c.setFaultPlan(nullptr);
        });
        EXPECT_TRUE(pressed) << "the gesture pressed no button";
        // The plan did not fire, so the action has fewer statements than the number asked for;
        // this ends the loop below.
        if (!plan.fired()) return false;
        // Only reads are left after the commit: the write stands (a grid whose reload
        // failed stays empty), and every later statement comes after the commit too.
        if (plan.firedAfterCommit()) return false;
        ++runs.failedRuns;
        SCOPED_TRACE(QStringLiteral("%1 failed: %2").arg(where, plan.firedAt().left(160)).toStdString());
        const QStringList after = dumpDatabase(c);
        EXPECT_TRUE(after == before) << "the database changed:\n" << difference(before, after).toStdString();
        EXPECT_TRUE(toldOfTheFailure(prompts, told)) << "no error box told the operator";
        shown();
        // What the check itself read afresh (scratch tables rebuilt) is the next start.
        before = dumpDatabase(c);
        return true;
    };

    plan.failCommit();
    EXPECT_TRUE(attempt(QStringLiteral("the commit")))
        << "the action committed no transaction: it writes outside one, or not at all";
    for (int n = 1;; ++n) {
        plan.failStatement(n);
        if (!attempt(QStringLiteral("statement %1").arg(n))) {
            // With five statements, the runs for 1 to 5 fail and the sixth does not fire, which
            // gives 5. If the sixth fires after the commit, it exists and the count is 6.
            runs.statements = plan.fired() ? n : n - 1;
            break;
        }
        // A bound for an action that issues more statements on each run and would keep the loop
        // going.
        if (n > 2000) {
            ADD_FAILURE() << "the action never ran through";
            break;
        }
        if (::testing::Test::HasFatalFailure()) break;
    }
    // The boxes of the last runs were looked for where a failure was made.
    prompts.shown();
    // The run that ended the loop returned before taking a new dump, so this still holds the state
    // from before the successful write.
    EXPECT_FALSE(dumpDatabase(c) == before) << "the successful run wrote nothing";
    return runs;
}

} // namespace testsupport
