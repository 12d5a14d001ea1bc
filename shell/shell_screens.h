#pragma once
// The shell's own screens, for the code that builds or reaches several of them.
#include "shell/frm_entry.h"
#include "shell/frm_exit.h"
#include "shell/frm_home.h"
#include "shell/frm_main.h"
#include "shell/frm_main_load_entry.h"
#include "shell/frm_notices.h"
#include "shell/frm_presets.h"
#include "shell/frm_saw_cycle.h"
#include "shell/placeholders.h"
