// Resource ids of the regwin_iop windows.
#pragma once

// IOP730 messaging queue window
#define IDD_IOP730_MSG_QUEUE 268
#define IDC_IMQ_R00          1700
#define IDC_IMQ_R04          1701
#define IDC_IMQ_R08          1702
#define IDC_IMQ_R0C          1703
#define IDC_IMQ_R10          1704
#define IDC_IMQ_R14          1705
#define IDC_IMQ_R18          1706
#define IDC_IMQ_R1C          1707
#define IDC_IMQ_R20          1708
#define IDC_IMQ_R24          1709
#define IDC_IMQ_R28          1710
#define IDC_IMQ_R30          1711
#define IDC_IMQ_R34          1712
#define IDC_IMQ_R50          1713
#define IDC_IMQ_R54          1714
#define IDC_IMQ_QUEUE_ENABLE 1720
#define IDC_IMQ_INT_ACTIVE   1721
#define IDC_IMQ_MASK_INT     1722
#define IDC_IMQ_QUEUE_SIZE   1723
#define IDC_IMQ_DETAILS      1724
#define IDC_IMQ_APPLY        1561
#define IDC_IMQ_REFRESH      2058

// IOP730 queue status/control editor (register 28h)
#define IDD_IOP730_QUEUE_STATUS 283
#define IDC_IQS_BIT2            1730
#define IDC_IQS_BIT3            1731
#define IDC_IQS_BIT4            1732
#define IDC_IQS_BIT5            1733
#define IDC_IQS_BIT6            1734
#define IDC_IQS_BIT7            1735
#define IDC_IQS_BIT8            1736
