// The plug-in folder's forms (their resources name them as the root).
#include "core/plugins/PluginSelectForm.h"

void RegisterClassesOf_core_plugins() { RegisterClasses<TPluginSelectForm>(); }
