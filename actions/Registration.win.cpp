// The pages' base and empty page, and the windows the actions share (the power
// question, the delete confirmation): their resources name them as the root. Each
// action type's folder registers its own page.
#include "actions/ActionFrame.h"
#include "actions/ActionFrames.h"
#include "actions/ConfForm.h"
#include "actions/DltForm.h"

void RegisterClassesOf_actions() { RegisterClasses<TActionFrame, TEmptyFrame, TDltForm, TConfForm>(); }
