// The documents action's page (its resource names the class as its root).
#include "actions/documents/DocumentsFrame.h"

void RegisterClassesOf_actions_documents() { RegisterClasses<Actions::TDocumentsFrame>(); }
