#pragma once
// Resource ids of the program's icon and logo.
#define IDI_OMBRIX 101
#define IDB_LOGO 102
