// Resource ids of the program.
#pragma once

#include "AfxRes.h"

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#define IDR_MAINFRAME 128

// About box
#define IDD_ABOUTBOX      100
#define IDC_ABOUT_VERSION 1306
#define IDC_ABOUT_DATE    1307
#define IDC_ABOUT_SDK     1308

// Each area keeps its own ids.
#include "frame_ids.h"
#include "regwin_bridge_ids.h"
#include "regwin_pciconfig_ids.h"
#include "regwin_iop_ids.h"
#include "regwin_localcfg_ids.h"
#include "regwin_iop_cpu_ids.h"
#include "regwin_iop_dma_ids.h"
#include "regwin_iop_lc_ids.h"
#include "regwin_iop_mc_ids.h"
#include "regwin_iop_rt_ids.h"
#include "regwin_iop_pci_ids.h"
#include "regwin_dma_runtime_ids.h"
#include "c7460_local_ids.h"
#include "serial_ids.h"
#include "eeprom_ids.h"
#include "tools_ids.h"
#include "properties_ids.h"
// 7460 PCI Configuration and Runtime windows
#include "c7460_pci_ids.h"
#include "choosers_ids.h"
#include "memory_ids.h"
#include "download_ids.h"
