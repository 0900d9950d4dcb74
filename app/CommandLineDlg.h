#pragma once
// The command-line wizard ("コマンドライン作成ウィザード"): five steps and a
// sixth page with the command line that starts the program on a chosen
// folder with the chosen switches, copied on request. It only builds and
// copies the text: it runs nothing and changes no setting.
//
//   CCommandLineDlg dlg; // no parent: a window of its own
//   dlg.exec();                    // 閉じる ends it
//
// Steps: 0 the target, 1 background or normal run, 2 saving and export and
// 3 exclusions (background run only), 4 the other options, 5 the result.
// Forward from 0 needs a target, from 2 saving or export; the pages keep what
// was entered while the user goes back and forth. UI thread only.
#include "framework/CmdTarget.h"
#include "framework/WindowMessage.h"

#include <QDialog>
#include <QPushButton>
#include <array>

class CCommandLine1Dlg;
class CCommandLine2Dlg;
class CCommandLine3Dlg;
class CCommandLine4Dlg;
class CCommandLine5Dlg;
class CCommandLine6Dlg;
class QGroupBox;

// A step indicator: a disabled button drawn in the wizard's colours, the
// active step dark on blue, the others pale.
class CCommandLineBtn : public QPushButton {
    Q_OBJECT
public:
    CCommandLineBtn(const QString& text, QWidget* parent);
    void SetActive(bool active);
    bool m_Active = false;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CCommandLineDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_STEP1 = 1115,
        IDC_STEP2 = 1165,
        IDC_STEP3 = 1166,
        IDC_STEP4 = 1167,
        IDC_STEP5 = 1168,
        IDC_STEP_GROUP = 1164,
        IDC_BACK = 1169,
        IDC_NEXT = 1170,
        IDC_COPY = 1063,
        IDCANCEL = 2, // 閉じる
    };

    explicit CCommandLineDlg(QWidget* parent = nullptr);
    ~CCommandLineDlg() override;

    int m_Step = 0;
    QString m_CommandLine;
    // The full program this wizard runs in; the line names the unattended
    // program beside it (UnattendedProgramFor), as the file manager's entry
    // does, so that a scheduled run loads no window libraries.
    QString m_FullProgram;

    CCommandLine1Dlg* TargetPage() const { return m_Page1; }
    CCommandLine2Dlg* RunPage() const { return m_Page2; }
    CCommandLine3Dlg* OutputPage() const { return m_Page3; }
    CCommandLine4Dlg* ExclusionPage() const { return m_Page4; }
    CCommandLine5Dlg* OptionPage() const { return m_Page5; }
    CCommandLine6Dlg* ResultPage() const { return m_Page6; }
    // The page of a step (0 to 5).
    QWidget* Page(int step) const { return m_Pages[size_t(step)]; }
    CCommandLineBtn* StepButton(int i) const { return m_StepButtons[size_t(i)]; }

    void OnNext();
    void OnBack();
    void OnCopy();

private:
    void CreatePages();
    void ShowStep();
    void BuildCommandLine();
    LRESULT OnTargetSet(WPARAM, LPARAM);
    LRESULT OnOutputChanged(WPARAM, LPARAM);

    std::array<CCommandLineBtn*, 5> m_StepButtons{};
    std::array<QWidget*, 6> m_Pages{};
    CCommandLine1Dlg* m_Page1 = nullptr;
    CCommandLine2Dlg* m_Page2 = nullptr;
    CCommandLine3Dlg* m_Page3 = nullptr;
    CCommandLine4Dlg* m_Page4 = nullptr;
    CCommandLine5Dlg* m_Page5 = nullptr;
    CCommandLine6Dlg* m_Page6 = nullptr;
    QGroupBox* m_StepGroup = nullptr;
    QWidget* m_PageArea = nullptr;
    QPushButton* m_Back = nullptr;
    QPushButton* m_Next = nullptr;
    QPushButton* m_Copy = nullptr;
    QPushButton* m_Close = nullptr;
};
