// The main window's forms and frames (their resources name them as the root).
#include "core/mainwindow/AboutFrame.h"
#include "core/mainwindow/DisplaySettingsFrame.h"
#include "core/mainwindow/DonateForm.h"
#include "core/mainwindow/FrameHist.h"
#include "core/mainwindow/FrameProfile.h"
#include "core/mainwindow/IgnoredProgramsFrame.h"
#include "core/mainwindow/InputForm.h"
#include "core/mainwindow/KeysFrame.h"
#include "core/mainwindow/MainWindow.h"
#include "core/mainwindow/PluginsFrame.h"
#include "core/mainwindow/PopupSettingsFrame.h"
#include "core/mainwindow/ProgramSettingsFrame.h"
#include "core/mainwindow/SettingsHKForm.h"
#include "core/mainwindow/TrayUnit.h"
#include "core/mainwindow/UpdateForm.h"

void RegisterClassesOf_core_mainwindow() {
  RegisterClasses<TMainForm, TInputForm, TDonateForm, TSettingsHKForm, TUpdateForm, TFrameHist, TFrameProfile, TPluginsFrame, TIgnoredProgramsFrame, TKeysFrame,
                  TProgramSettingsFrame, TDisplaySettingsFrame, TPopupSettingsFrame, TAboutFrame, TTrayUnit>();
}
