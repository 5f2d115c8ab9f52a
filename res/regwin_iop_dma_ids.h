// Resource ids of the IOP730 DMA window and its editors.
#pragma once

// IOP730 DMA window
#define IDD_IOP730_DMA         267
#define IDC_IDMA_R200          1646
#define IDC_IDMA_R208          1648
#define IDC_IDMA_R20C          1649
#define IDC_IDMA_R210          1650
#define IDC_IDMA_R214          1628
#define IDC_IDMA_R218          1629
#define IDC_IDMA_R21C          1630
#define IDC_IDMA_R220          1651
#define IDC_IDMA_R228          1653
#define IDC_IDMA_R22C          1654
#define IDC_IDMA_R230          1655
#define IDC_IDMA_R234          1631
#define IDC_IDMA_R238          1632
#define IDC_IDMA_R23C          1633
#define IDC_IDMA_R240          1656
#define IDC_IDMA_R248          1658
#define IDC_IDMA_R24C          1659
#define IDC_IDMA_R250          1660
#define IDC_IDMA_MODE0_DETAILS 1739
#define IDC_IDMA_DESC0_DETAILS 1748
#define IDC_IDMA_THR0_DETAILS  1749
#define IDC_IDMA_MODE1_DETAILS 1752
#define IDC_IDMA_DESC1_DETAILS 1750
#define IDC_IDMA_THR1_DETAILS  1751
#define IDC_IDMA_MODE2_DETAILS 1754
#define IDC_IDMA_CH0_ENABLE    1151
#define IDC_IDMA_CH1_ENABLE    1152
#define IDC_IDMA_CH2_ENABLE    1153
#define IDC_IDMA_CH0_DONE      1741
#define IDC_IDMA_CH1_DONE      1744
#define IDC_IDMA_CH2_DONE      1753
#define IDC_IDMA_CH0_START     1561
#define IDC_IDMA_CH1_START     1562
#define IDC_IDMA_CH2_START     1747
#define IDC_IDMA_CH0_ABORT     1755
#define IDC_IDMA_CH1_ABORT     1745
#define IDC_IDMA_CH2_ABORT     1742
#define IDC_IDMA_CH0_CLEAR     1756
#define IDC_IDMA_CH1_CLEAR     1746
#define IDC_IDMA_CH2_CLEAR     1743
#define IDC_IDMA_CANCEL        1963
#define IDC_IDMA_APPLY         1962
#define IDC_IDMA_REFRESH       2057

// DMA mode editor (200h, 220h)
#define IDD_IOP730_DMA_MODE 274
#define IDC_DMM_BIT9        1727
#define IDC_DMM_BIT10       1728
#define IDC_DMM_BIT11       1729
#define IDC_DMM_BIT12       1730
#define IDC_DMM_BIT13       1731
#define IDC_DMM_BIT14       1732
#define IDC_DMM_BIT15       1733
#define IDC_DMM_BIT16       1734
#define IDC_DMM_BIT17       1735
#define IDC_DMM_BIT18       1736
#define IDC_DMM_BIT19       1737
#define IDC_DMM_BIT20       1738

// DMA channel 2 mode editor (240h)
#define IDD_IOP730_DMA_CH2_MODE 275
#define IDC_DM2_BIT6            1739
#define IDC_DM2_BIT7            1740
#define IDC_DM2_BIT9            1741
#define IDC_DM2_BIT10           1742
#define IDC_DM2_BIT11           1743
#define IDC_DM2_BIT12           1744
#define IDC_DM2_BIT13           1745
#define IDC_DM2_BIT14           1746
#define IDC_DM2_BIT15           1747

// DMA threshold editor (21Ch, 23Ch)
#define IDD_IOP730_DMA_THRESHOLD 304
#define IDC_DTH_NIB0             2045
#define IDC_DTH_NIB1             2046
#define IDC_DTH_NIB2             2047
#define IDC_DTH_NIB3             2048
