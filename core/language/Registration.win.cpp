// The language folder's forms (their resources name them as the root).
#include "core/language/LngSelectForm.h"

void RegisterClassesOf_core_language() { RegisterClasses<TLngSelectForm>(); }
