#pragma once
// Answering the modal boxes and pickers that a dialog under test opens from
// inside one of its handlers: each helper arms a timer that waits for the
// modal widget to appear, records what it shows and answers it, so that the
// handler returns and the test goes on. Header-only, for the QtTests.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace dialogdriver {

// Points the program data folder, the home folder and the data folder (the
// trash) of the whole test at home, so that nothing of the user's is touched.
inline void UseTemporaryHome(const QTemporaryDir& home) {
    qputenv("VELMORAK_HOME", home.filePath("velmorak").toUtf8());
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
}

// Calls act with the first modal widget of type W that shows up within about
// two seconds (polling, so that a dialog opened from a nested handler is found
// too). found is set when it did.
template <class W> void WhenModal(std::function<void(W*)> act, bool* found = nullptr) {
    auto tries = std::make_shared<int>(0);
    auto timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, act, found] {
        W* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!w && ++*tries < 200)
            return;
        timer->stop();
        timer->deleteLater();
        if (w) {
            if (found)
                *found = true;
            act(w);
        }
    });
    timer->start();
}

struct SeenBox {
    bool found = false;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Reads the next message box and presses its default button (OK for the
// boxes of rejected input).
inline void AnswerNextBox(SeenBox* seen) {
    WhenModal<QMessageBox>(
        [seen](QMessageBox* box) {
            seen->text = box->text();
            seen->icon = box->icon();
            if (QPushButton* d = box->defaultButton())
                d->click();
            else
                box->buttons().first()->click();
        },
        &seen->found);
}

struct SeenPicker {
    bool found = false;
    QString startFolder; // where the picker opened
    QString title;
};

// Answers the next file dialog: chooses choose (a folder in folder mode, a file
// otherwise), or cancels when choose is empty.
inline void AnswerNextFileDialog(SeenPicker* seen, const QString& choose) {
    WhenModal<QFileDialog>(
        [seen, choose](QFileDialog* dialog) {
            seen->startFolder = dialog->directory().absolutePath();
            seen->title = dialog->windowTitle();
            if (choose.isEmpty()) {
                dialog->reject();
                return;
            }
            if (dialog->fileMode() == QFileDialog::Directory) {
                dialog->setDirectory(choose);
            } else {
                dialog->setDirectory(QFileInfo(choose).absolutePath());
                dialog->selectFile(QFileInfo(choose).fileName());
            }
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept itself is protected
        },
        &seen->found);
}

// Runs act on the next modal dialog of type D (a dialog opened by a button
// of the dialog under test), which must close it.
template <class D> void DriveNextDialog(std::function<void(D*)> act, bool* found = nullptr) {
    WhenModal<D>(std::move(act), found);
}

} // namespace dialogdriver
