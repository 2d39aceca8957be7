// The texts of the dialogs the class libraries show of their own (the typed
// message boxes' captions, the input box's buttons, the folder-selection window)
// in the current language: the libraries keep their English ones until told.
#pragma once

class TLanguage;

// Gives every such dialog the current language's texts; a text the language lacks
// stays as it was. Called whenever the language changes.
void ApplyDialogTexts(const TLanguage& lang);
