// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the real main window as a user would: typed keys, mouse presses on named controls.
#pragma once
#include <QTest>
#include <memory>

#include "SetParameters.h"
#include "Unit1.h"

namespace calvorex::testing {

// A window on an in-memory store whose values make the indicator's text independent of the
// machine: no grouping, no stay-on-top. Its panels are built at once unless lazyPanels.
inline std::unique_ptr<TCalculator> MakeWindow(bool minToTray = false, const char* langName = "English",
                                               bool lazyPanels = false) {
    auto store = std::make_unique<MemorySettingsStore>();
    store->Put("RThouSepOn", 0);
    store->Put("RStayOnTop", 0);
    store->Put("RMinToTray", minToTray ? 1 : 0);
    store->Put("RLangName", std::string(langName));
    auto w = std::make_unique<TCalculator>(std::move(store));
    if (!lazyPanels) w->BuildPanels();
    w->Calc().Format.Sep = '.';
    w->show();
    (void)QTest::qWaitForWindowActive(w.get());
    return w;
}

struct Driver {
    TCalculator& w;

    QWidget* focus() const {
        // A closed drop-down may leave the focus in its own popup window offscreen.
        QWidget* f = QApplication::focusWidget();
        return f && f->window() == &w ? f : &w;
    }
    // Characters as typed on the keyboard, to whatever has the focus.
    void type(const QString& text) { QTest::keyClicks(focus(), text); }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(focus(), k, mods); }
    template <class T = QWidget>
    T* control(const char* name) const {
        T* c = w.findChild<T*>(name);
        if (!c) qFatal("no control %s", name);
        return c;
    }
    void click(const char* name, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(control(name), b); }
    // Presses and releases each named key in turn.
    void clicks(std::initializer_list<const char*> names) {
        for (const char* n : names) click(n);
    }
    QString indicator() const { return w.Controls().pnOut->text(); }
};

}  // namespace calvorex::testing
