#pragma once
// The six pages of the command-line wizard (app/CommandLineDlg.h), each a
// child of the wizard that keeps its contents while the user moves between
// steps. Each page with a part of the command line gives it from its
// controls (app/CommandLineWizardText.h builds the text); a page that
// changes whether the wizard may go on tells it with UWM_WIZARD_TARGET_SET or
// UWM_WIZARD_OUTPUT_CHANGED.
#include <QLabel>
#include <QMap>
#include <QString>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

// A sunken path field that shortens a long path in its middle; the whole
// path is its tool tip and Path().
class CPathLabel : public QLabel {
    Q_OBJECT
public:
    explicit CPathLabel(QWidget* parent = nullptr);
    void SetPath(const QString& path);
    const QString& Path() const { return m_Path; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Elide();
    QString m_Path;
};

// The page frame every page has: a group box over the whole page.
class CCommandLinePage : public QWidget {
    Q_OBJECT
public:
    CCommandLinePage(QWidget* wizard, const QString& title);

protected:
    QGroupBox* m_Frame;
    QWidget* m_Wizard;
};

// Step 0: the drive or folder to analyse, chosen with the folder picker only.
class CCommandLine1Dlg : public CCommandLinePage {
    Q_OBJECT
public:
    enum : int { IDC_BROWSE = 1115, IDC_TARGET = 1145 };
    explicit CCommandLine1Dlg(QWidget* wizard);
    QString GetCommandLinePart() const;
    void OnBrowse();
    QString m_Target;

private:
    QPushButton* m_Browse;
    CPathLabel* m_TargetLabel;
};

// Step 1: background run or normal run.
class CCommandLine2Dlg : public CCommandLinePage {
    Q_OBJECT
public:
    enum : int { IDC_BACKGROUND = 1146, IDC_NORMAL = 1147 };
    explicit CCommandLine2Dlg(QWidget* wizard);
    bool IsBackground() const;

private:
    QRadioButton* m_Background;
    QRadioButton* m_Normal;
};

// Step 2: saving (with a comment, into a folder) and the text export.
class CCommandLine3Dlg : public CCommandLinePage {
    Q_OBJECT
public:
    enum : int {
        IDC_SAVE = 1100,
        IDC_COMMENT_CHECK = 1147,
        IDC_COMMENT = 1148,
        IDC_SAVE_FOLDER_CHECK = 1149,
        IDC_SAVE_FOLDER = 1150,
        IDC_EXPORT = 1151,
        IDC_EXPORT_FOLDER = 1152,
    };
    explicit CCommandLine3Dlg(QWidget* wizard);
    QString GetCommandLinePart() const;
    bool HasOutput() const;
    QString m_Comment;
    QString m_SaveFolder;
    QString m_ExportFolder;

private:
    void OnSave();
    void OnCommentCheck();
    void OnSaveFolderCheck();
    void OnExport();
    QCheckBox* m_Save;
    QCheckBox* m_CommentCheck;
    QLineEdit* m_CommentEdit;
    QCheckBox* m_SaveFolderCheck;
    CPathLabel* m_SaveFolderLabel;
    QCheckBox* m_Export;
    CPathLabel* m_ExportFolderLabel;
};

// Step 3: excluded folders, the program's own or a list of this page.
class CCommandLine4Dlg : public CCommandLinePage {
    Q_OBJECT
public:
    enum : int {
        IDC_EXCLUDE = 1100,
        IDC_FROM_SETTINGS = 1153,
        IDC_LISTED_HERE = 1154,
        IDC_LIST = 1155,
        IDC_NEW = 1115,
        IDC_EDIT = 1156,
        IDC_DELETE = 1157,
    };
    explicit CCommandLine4Dlg(QWidget* wizard);
    QString GetCommandLinePart() const;
    // The list's column, font and look (the wizard calls it once).
    void PrepareList();
    // Adds a row for folder unless its key is listed; true when added.
    bool AddFolder(const QString& folder);
    // The key of a folder: without its trailing "/" (paths compare as they are).
    static QString KeyOf(const QString& folder);
    // The folders as entered, in list order.
    QStringList Folders() const;
    QTreeWidget* List() const { return m_List; }
    // Dropped paths: each folder, a file's folder; "/" and what does not
    // exist are left out, and a folder whose path holds ";" is refused.
    void AddDroppedPaths(const QStringList& paths);
    // Tells the user that the folders among folders whose path holds ";"
    // cannot go on the command line (string 1234); true when there was one.
    bool RefuseUncarried(const QStringList& folders);

    void OnNew();
    void OnEdit();
    void OnDelete();
    QMap<QString, QString> m_Folders; // key -> the folder as entered

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void UpdateControls();
    void Sort();
    QCheckBox* m_Exclude;
    QRadioButton* m_FromSettings;
    QRadioButton* m_ListedHere;
    QTreeWidget* m_List;
    QPushButton* m_New;
    QPushButton* m_Edit;
    QPushButton* m_Delete;
};

// Step 4: the other options.
class CCommandLine5Dlg : public CCommandLinePage {
    Q_OBJECT
public:
    enum : int {
        IDC_PARALLEL = 1100,
        IDC_LINKS = 1158,
        IDC_OWNER = 1159,
        IDC_LEVELS = 1160,
        IDC_SUMMARY = 1162,
        IDC_NO_EMPTY = 1163,
    };
    explicit CCommandLine5Dlg(QWidget* wizard);
    QString GetCommandLinePart() const;
    bool m_Initialized = false;

private:
    void OnLevelsChanged();
    QCheckBox* m_Parallel;
    QCheckBox* m_Links;
    QCheckBox* m_Owner;
    QCheckBox* m_NoEmpty;
    QSpinBox* m_Levels;
    QCheckBox* m_Summary;
};

// Step 5: the command line.
class CCommandLine6Dlg : public CCommandLinePage {
    Q_OBJECT
public:
    enum : int { IDC_COMMAND_LINE = 1163 };
    explicit CCommandLine6Dlg(QWidget* wizard);
    void SetCommandLine(const QString& text);
    QString m_CommandLine;

private:
    QPlainTextEdit* m_Edit;
};
