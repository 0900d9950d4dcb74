/*
 * Couples a check box to a date-time edit: the box's toggled signal enables or greys the edit and
 * then emits checkChanged, whether the user, SetCheck or SetTime changed it.
 */
#include "framework/DateTimePicker.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>

CDateTimePicker::CDateTimePicker(QWidget* parent)
    : QWidget(parent), m_Check(new QCheckBox(this)), m_Edit(new QDateTimeEdit(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_Check);
    layout->addWidget(m_Edit, 1);
    // Bounds from 1601 to 9999: a choice, wide enough for any file time a user
    // filters by; whole seconds only.
    m_Edit->setDateTimeRange(QDateTime(QDate(1601, 1, 1), QTime(0, 0, 0)),
                             QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
    m_Edit->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0, 0)));
    // Matches the box's initial unticked state; toggled fires only on a change, so nothing else
    // would grey the edit at the start.
    m_Edit->setEnabled(false);
    setFocusProxy(m_Edit);
    connect(m_Check, &QCheckBox::toggled, this, [this](bool on) {
        m_Edit->setEnabled(on);
        emit checkChanged(on);
    });
}

void CDateTimePicker::SetFormat(const QString& format) {
    m_Edit->setDisplayFormat(format);
}

bool CDateTimePicker::GetCheck() const {
    return m_Check->isChecked();
}

void CDateTimePicker::SetCheck(bool checked) {
    m_Check->setChecked(checked);
}

QDateTime CDateTimePicker::GetTime() const {
    QDateTime t = m_Edit->dateTime();
    // Drops the milliseconds: 12:34:56.789 becomes 12:34:56.000.
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

bool CDateTimePicker::SetTime(const QDateTime& time) {
    if (!time.isValid() || time < m_Edit->minimumDateTime() || time > m_Edit->maximumDateTime())
        return false;
    m_Edit->setDateTime(time);
    // Ticked after the date is set, so that a checkChanged slot calling GetTime reads the new
    // date; an already ticked box emits nothing.
    SetCheck(true);
    return true;
}
