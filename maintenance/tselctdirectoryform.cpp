/*
 * Shows the folders of the file system as a tree and hands back one path. prepare clears the
 * earlier choice, sets up the model and preselects a folder; confirming, by button or double
 * click, stores the path of the current row for chosenFolder(). After a cancel that path is empty,
 * which is how a caller can tell that nothing was chosen.
 */
#include "maintenance/tselctdirectoryform.h"

#include "ui/formlayout.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

TselctdirectoryForm::TselctdirectoryForm() {
    setObjectName(QStringLiteral("TselctdirectoryForm"));
    setWindowTitle(QStringLiteral("硬盘备份路径选择"));
    GroupBox1 = new QGroupBox(QStringLiteral("选择路径"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    m_model = new QFileSystemModel(this);
    // Plain files are filtered out, so a row can be taken as a folder or drive without a further
    // check.
    m_model->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    TreeView1 = ui::make<QTreeView>(GroupBox1, "TreeView1");
    TreeView1->setModel(m_model);
    // Column 0 holds the name; the model's other columns are of no use for picking a folder.
    for (int c = 1; c < m_model->columnCount(); ++c) TreeView1->hideColumn(c);
    TreeView1->header()->hide();
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* box = new QVBoxLayout(GroupBox1);
    box->addWidget(TreeView1);

    BitBtn1 = ui::button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::button(this, "BitBtn2", QStringLiteral("取消"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(GroupBox1, 1);
    v->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    resize(360, 420);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // The first press of a double click has already made the row current, so the confirm handler
    // finds it.
    connect(TreeView1, &QTreeView::doubleClicked, this, [this] { BitBtn1Click(); });
}

void TselctdirectoryForm::prepare(const QString& folder) {
    m_chosen.clear();
    // The whole file system (every drive where there are drives); watched from the first
    // showing on, not from start-up.
    if (!m_rooted) m_model->setRootPath(QString());
    m_rooted = true;
    const QString wanted = QDir::fromNativeSeparators(folder.trimmed());
    // False for a missing path and for a path to a file alike; both fall back to the desktop.
    const bool exists = !wanted.isEmpty() && QFileInfo(wanted).isDir();
    selectFolder(exists ? wanted : QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    TreeView1->setFocus();
}

void TselctdirectoryForm::selectFolder(const QString& folder) {
    const QModelIndex index = m_model->index(QDir::cleanPath(folder));
    // The model has no index for a path it cannot find; the selection then stays as it was.
    if (!index.isValid()) return;
    // Opens the ancestors so that the row becomes visible; the folder itself is not expanded.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) TreeView1->expand(up);
    TreeView1->setCurrentIndex(index);
    TreeView1->scrollTo(index);
}

void TselctdirectoryForm::BitBtn1Click() {
    const QModelIndex index = TreeView1->currentIndex();
    // With no current row the dialog stays open instead of accepting an empty path.
    if (!index.isValid()) return;
    m_chosen = QDir::toNativeSeparators(m_model->filePath(index));
    accept();
}

void TselctdirectoryForm::BitBtn2Click() { reject(); }
