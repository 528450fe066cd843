/*
 * Checks, adds and deletes operators, and stores changes to their rights. Each write runs in one
 * transaction on dm.mainADOC that also carries its action log entry, so a change and its record
 * are stored together or not at all. checkNewOperator writes nothing and is meant to run before
 * addOperator, which does not repeat its checks. Rights ticked on screen arrive as pending updates
 * of a dataset the caller owns.
 */
#include "ops/operators.h"

#include "core/password.h"
#include "db/datamodule.h"
#include "ops/actionlog.h"

namespace ops {

// The text checks come first and the query last, so the database is asked only about a complete
// entry. Both passwords are trimmed before they are compared: "ab " and "ab" match.
NewOperator checkNewOperator(db::DataModule& dm, const QString& name, const QString& password,
                             const QString& confirmation) {
    if (name.trimmed().isEmpty()) return NewOperator::EmptyName;
    if (password.trimmed().isEmpty()) return NewOperator::EmptyPassword;
    if (password.trimmed() != confirmation.trimmed()) return NewOperator::Mismatch;
    // The super user's name is taken too: it has its own row.
    db::Dataset& same = dm.reopen(dm.ADOQ_findsamery, {{QStringLiteral("czry"), name.trimmed()}});
    const bool taken = !same.isEmpty();
    same.close();
    return taken ? NewOperator::Duplicate : NewOperator::Ok;
}

namespace {
// "修改 张三 的操作权限：健身登记 否 → 是；…" for the ticks not yet written.
QString rightsChanges(const db::Dataset& rights) {
    // Callers make sure that something is pending; with no pending change the operator's name
    // would be blank in the text.
    QStringList changes;
    QString who;
    const auto yesNo = [](const QVariant& v) { return v.toLongLong() != 0 ? QStringLiteral("是") : QStringLiteral("否"); };
    for (const db::Dataset::Change& c : rights.pendingChanges()) {
        // The name is taken from the last change, so the pending rows must all belong to one
        // operator, as they do in a rights list opened for a single name.
        who = c.row.value(QStringLiteral("操作人员")).toString();
        const auto right = c.columns.value(QStringLiteral("操作权限"));
        changes << changed(c.row.value(QStringLiteral("系统功能名称")).toString(), yesNo(right.first), yesNo(right.second));
    }
    return QStringLiteral("修改 %1 的操作权限：").arg(who) + changes.join(QStringLiteral("；"));
}
} // namespace

void addOperator(db::DataModule& dm, const QString& name, const QString& password, db::Dataset& heldRights) {
    static const QString kInsertOperator =
        QStringLiteral("insert into [操作人员] ([操作人员],[操作密码]) values(:zyxm,:czmm)");
    static const QString kInsertRight =
        QStringLiteral("insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
                       "values(:czry,:gnlb,:gnmc,:czqx)");
    const QString who = name.trimmed();
    db::Transaction tx(dm.mainADOC);
    dm.run(kInsertOperator,
           {{QStringLiteral("zyxm"), who}, {QStringLiteral("czmm"), core::hashPassword(password.trimmed())}});
    // The new operator gets a row for each catalogue function with the right set to 0, so a later
    // grant only changes an existing row.
    db::Dataset& catalogue = dm.reopen(dm.ADODS_gzqx);
    for (catalogue.first(); !catalogue.eof(); catalogue.next())
        dm.run(kInsertRight, {{QStringLiteral("czry"), who},
                              {QStringLiteral("gnlb"), catalogue.value(QStringLiteral("系统功能类别"))},
                              {QStringLiteral("gnmc"), catalogue.value(QStringLiteral("系统功能名称"))},
                              {QStringLiteral("czqx"), 0}});
    catalogue.close();
    // Last: the held ticks are let go only when every row of them is written.
    QString summary = QStringLiteral("增加操作员 ") + who;
    if (heldRights.isOpen() && heldRights.hasPendingUpdates()) {
        // The text is built before applyUpdates, because it is read from the changes that are
        // still pending.
        summary += QStringLiteral("；") + rightsChanges(heldRights);
        heldRights.applyUpdates();
    }
    logAction(dm, {QStringLiteral("操作权限"), {}, summary, {}, {}, {}, {}});
    tx.commit();
}

void deleteOperator(db::DataModule& dm, const QString& name) {
    db::Transaction tx(dm.mainADOC);
    // The rights rows go before the operator they name, and both deletes use the name exactly as
    // passed, without trimming.
    dm.run(QStringLiteral("delete from [工作人员操作权限] where [操作人员]=:czry"), {{QStringLiteral("czry"), name}});
    dm.run(QStringLiteral("delete from [操作人员] where [操作人员]=:czry"), {{QStringLiteral("czry"), name}});
    logAction(dm, {QStringLiteral("操作权限"), {}, QStringLiteral("删除操作员 ") + name, {}, {}, {}, {}});
    tx.commit();
}

void writeRights(db::DataModule& dm, db::Dataset& rights) {
    // With nothing pending, neither a transaction nor a log entry is made, so callers may call
    // this freely.
    if (!rights.isOpen() || !rights.hasPendingUpdates()) return;
    const QString summary = rightsChanges(rights);
    db::Transaction tx(dm.mainADOC);
    rights.applyUpdates();
    logAction(dm, {QStringLiteral("操作权限"), {}, summary, {}, {}, {}, {}});
    tx.commit();
}

} // namespace ops
