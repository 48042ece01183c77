// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader gets from the main window: every key as a named button, the indicator,
// the operation sign and the memory indicator as texts that announce their changes, and the
// error hint as an alert. Qt builds these interfaces only when an assistive technology asks.
#pragma once
#include <QString>

#include "texts.h"

class QPlainTextEdit;
class QWidget;

namespace calvorex {

class TButtonPanel;
class TCalculator;
class TCustomHintWindow;

// Installs the interface factory (once per process) and marks the window's displays. Cheap:
// nothing is built until an assistive technology queries the window.
void InstallAccessibility(TCalculator& window);

// The spoken name of a key of the window in lang: its caption where that is a plain word or
// number, else what the key does; empty for a widget that is not one of the window's keys.
QString KeyName(const TButtonPanel& key, Lang lang);

// What a display reads as its name and value: a label's text, or the texts of a panel's labels
// one after another (the memory indicator reads "M1=5").
QString DisplayText(const QWidget& display);

// After the window shows a key's result: announces each display whose text changed. Does
// nothing while no assistive technology listens.
void AnnounceDisplays(TCalculator& window);

// After the language changed: the keys' names are new.
void AnnounceKeyNames(TCalculator& window);

// After the tape got a new last line: its list has a new item.
void AnnounceTapeLine(QPlainTextEdit& tape);

// After the error hint came up with its text.
void AnnounceAlert(TCustomHintWindow& hint);

}  // namespace calvorex
