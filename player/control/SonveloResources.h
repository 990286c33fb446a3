// Resource identifiers of the control library.
#pragma once

// The glyph: the toolbox picture of the registration names bitmap 1.
#define IDB_SONVELO 1

#define IDD_SONVELO_ABOUT 100
#define IDC_CTLIMAGE 101
#define IDC_NAMELBL 102
#define IDC_DESCLBL 103
#define IDC_MAKERLBL 104

#define IDD_SONVELO_PAGE 200
#define IDC_PAGE_CAPTION 201
#define IDC_PAGE_ENABLED 202
#define IDC_PAGE_CTL3D 203
