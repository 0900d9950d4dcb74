#pragma once
// A resizable dialog: the template size is its minimum, a saved size larger than
// it is restored, and each child control follows one anchor rule per axis when
// the size changes. Dialogs that lay their controls out with Qt layouts use only
// the size part (a layout moves their controls); dialogs that place controls at
// fixed positions, as their templates had them, give each control its anchors.
//
//   m_Layout.Init(this);                      // after the controls exist
//   m_Layout.SetAnchor(1000, CDlgLayout::ANCHOR_KEEP_NEAR | CDlgLayout::ANCHOR_FOLLOW_FAR, ...);
//   m_Layout.RestoreSize(settings.m_Width, settings.m_Height);
//   ... on close: settings.m_Width = width(); settings.m_Height = height();
//
// Sizes are the dialog's own (client) size in pixels: Qt only knows the frame
// of a window the window manager has decorated, and a client size restores the
// same way on every desktop.
#include <QPointer>
#include <QRect>
#include <QSize>
#include <list>
#include <memory>

class QObject;
class QWidget;

class CDlgLayout {
public:
    enum : int {
        ANCHOR_KEEP_SIZE = 1,  // the control keeps its width (height)
        ANCHOR_KEEP_NEAR = 2,  // its left (top) edge stays where it was
        ANCHOR_FOLLOW_FAR = 4, // its right (bottom) edge moves as much as the dialog grew
        // 0: both edges scale with the dialog.
    };

    CDlgLayout();
    ~CDlgLayout();
    CDlgLayout(const CDlgLayout&) = delete;
    CDlgLayout& operator=(const CDlgLayout&) = delete;

    // Records the dialog, its size (the template size, which also becomes its
    // minimum size) and its child controls with their rectangles, anchors 0.
    // A dialog that has a Qt layout records no controls. With autoResize the
    // controls follow every resize; otherwise the dialog calls Resize().
    void Init(QWidget* dialog, bool autoResize = true);
    // Anchors of the first recorded control that is child controlId (objectName
    // "id<controlId>") or control; nothing when it was not recorded.
    void SetAnchor(int controlId, int horizontal, int vertical);
    void SetAnchor(QWidget* control, int horizontal, int vertical);
    // Moves the recorded controls for the dialog's current size.
    void Resize();
    // Resizes the dialog, without moving it, to the larger of the template size
    // and (savedWidth, savedHeight), per axis; 0 keeps the template's.
    void RestoreSize(int savedWidth, int savedHeight);
    QSize TemplateSize() const { return m_Initial; }

private:
    struct Item {
        QRect rect; // in the dialog's client coordinates
        QPointer<QWidget> control;
        int horizontal = 0;
        int vertical = 0;
    };

    QPointer<QWidget> m_Dialog;
    QSize m_Initial;
    std::list<Item> m_Items;
    std::unique_ptr<QObject> m_Filter;
};
