#include "CmdTarget.h"

#include "CommandRouter.h"

#include <QAction>
#include <QActionGroup>

void CCmdUI::Enable(bool on) {
    m_Enabled = on;
    m_EnableChanged = true;
    if (m_Action)
        m_Action->setEnabled(on);
}

void CCmdUI::SetCheck(int check) {
    if (!m_Action)
        return;
    if (!m_Action->isCheckable())
        m_Action->setCheckable(true);
    m_Action->setChecked(check != 0);
}

void CCmdUI::SetRadio(bool on) {
    if (m_Action && !m_Action->actionGroup()) {
        // Menus draw a radio mark only for an action of an exclusive group; a
        // group of one is enough for the look (the handlers keep the choice
        // exclusive), and "optional" lets the handler clear the mark again.
        auto* group = new QActionGroup(m_Action);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        group->addAction(m_Action);
    }
    SetCheck(on ? 1 : 0);
}

void CCmdUI::SetText(const QString& text) {
    if (m_Action)
        m_Action->setText(text);
}

CCmdTarget::~CCmdTarget() {
    CCommandRouter::ForgetTarget(this);
}

void CCmdTarget::MapCommand(unsigned first, unsigned last, CommandFn fn) {
    m_Commands.push_back({first, last, std::move(fn)});
}

void CCmdTarget::MapUpdateUI(unsigned first, unsigned last, UpdateFn fn) {
    m_Updates.push_back({first, last, std::move(fn)});
}

const CCmdTarget::CommandEntry* CCmdTarget::FindCommand(unsigned id) const {
    for (const CommandEntry& e : m_Commands)
        if (id >= e.first && id <= e.last)
            return &e;
    return nullptr;
}

const CCmdTarget::UpdateEntry* CCmdTarget::FindUpdate(unsigned id) const {
    for (const UpdateEntry& e : m_Updates)
        if (id >= e.first && id <= e.last)
            return &e;
    return nullptr;
}

bool CCmdTarget::HasCommandHandler(unsigned id) const {
    return FindCommand(id) != nullptr;
}

bool CCmdTarget::HasUpdateHandler(unsigned id) const {
    return FindUpdate(id) != nullptr;
}

bool CCmdTarget::DispatchCommand(unsigned id) {
    const CommandEntry* e = FindCommand(id);
    if (!e)
        return false;
    // A copy: the handler may map more commands (the vector may grow) or even
    // end this target's life.
    const CommandFn fn = e->fn;
    fn(id);
    return true;
}

bool CCmdTarget::DispatchUpdate(CCmdUI* ui) {
    const UpdateEntry* e = FindUpdate(ui->m_nID);
    if (!e)
        return false;
    const UpdateFn fn = e->fn;
    fn(ui);
    return true;
}
