#pragma once
// 数据恢复: a chosen backup file replaces the database, once it is proven sound.
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TysgcForm;

namespace db {
class DataModule;
}

class TrestoreForm : public QDialog {
public:
    explicit TrestoreForm(db::DataModule& dm);

    void setProgressForm(TysgcForm* progress) { m_progress = progress; }
    // Empties the member panel; run as soon as the connection was opened again, before
    // any message (the panel then never shows data of the file that was replaced).
    void setPanelReset(std::function<void()> reset) { m_resetPanel = std::move(reset); }

    // Opening: the file box holds the backup folder beside the program.
    void prepare();
    void BitBtn2Click(); // 选择文件
    void BitBtn1Click(); // 恢复
    void BitBtn3Click(); // 取消

    // True when the connection was closed and opened again during this showing (restored,
    // or put back after a failure): whatever shows data must reload it.
    bool reopened() const { return m_reopened; }
    // The previous live file kept beside the restored one (after a restore).
    const QString& keptFile() const { return m_kept; }

    QLabel* Label1; // heading
    QLineEdit* Edit1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn3;

private:
    db::DataModule& m_dm;
    TysgcForm* m_progress = nullptr;
    bool m_reopened = false;
    QString m_kept;
    std::function<void()> m_resetPanel;
};
