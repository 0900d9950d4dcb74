#pragma once
// A date-time picker with a check box, as the filter and find dialogs use it
// for a bound that can be switched off: the box says whether the bound is
// active, and the date stays visible (greyed) while it is not. Setting a date
// ticks the box: a date set from code is a bound to use. Focus given to the
// picker goes to its date edit.
#include <QDateTime>
#include <QWidget>

class QCheckBox;
class QDateTimeEdit;

class CDateTimePicker : public QWidget {
    Q_OBJECT
public:
    explicit CDateTimePicker(QWidget* parent = nullptr);

    // The display format in Qt's notation ("yyyy年MM月dd日 HH時mm分ss秒"; the
    // Windows pickers' format strings read the same).
    void SetFormat(const QString& format);

    bool GetCheck() const;
    void SetCheck(bool checked);
    // The date and time shown, to the second.
    QDateTime GetTime() const;
    // Shows time and ticks the box; false (nothing changed) for an invalid time.
    bool SetTime(const QDateTime& time);

    QCheckBox* CheckBox() const { return m_Check; }
    QDateTimeEdit* Edit() const { return m_Edit; }

signals:
    void checkChanged(bool checked);

private:
    QCheckBox* m_Check;
    QDateTimeEdit* m_Edit;
};
