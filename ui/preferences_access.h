// SPDX-License-Identifier: GPL-3.0-or-later
// Spoken names for the preferences dialog: each control named by its hint, the colour lists by
// the colour they hold, the bold and italic panels as check boxes.
#pragma once
#include "texts.h"

namespace calvorex {

class TPreForm;

// Installs the interface factory for the dialog's panels (once per process); before the dialog
// is built, since Qt keeps the first interface it made for a widget.
void InstallPreferencesAccessibility();

// Names the dialog's controls and swatches in lang; run again at every change of language.
void NamePreferenceControls(TPreForm& form, Lang lang);

}  // namespace calvorex
