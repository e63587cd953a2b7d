#pragma once

// The whole control model in one include, for form classes.
#include "platform/ui/application.h"
#include "platform/ui/control.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/keys.h"
#include "platform/ui/lists.h"
#include "platform/ui/menus.h"
#include "platform/ui/picture.h"
