// Resource ids of the IOP730 Local Configuration window, its editors and the address-space
// editor.
#pragma once

// IOP730 Local Configuration window
#define IDD_IOP730_LOCAL_CONFIG 265
#define IDC_ILC_R80             1651
#define IDC_ILC_R84             1652
#define IDC_ILC_R88             1653
#define IDC_ILC_R8C             1654
#define IDC_ILC_R90             1655
#define IDC_ILC_R94             1656
#define IDC_ILC_R98             1657
#define IDC_ILC_RA0             1658
#define IDC_ILC_RA4             1660
#define IDC_ILC_RA8             1659
#define IDC_ILC_RAC             1661
#define IDC_ILC_RB0             1619
#define IDC_ILC_RB4             1620
#define IDC_ILC_RC0             1664
#define IDC_ILC_RC4             1665
#define IDC_ILC_RC8             1666
#define IDC_ILC_RCC             1667
#define IDC_ILC_RD0             1668
#define IDC_ILC_RD4             1669
#define IDC_ILC_RD8             1670
#define IDC_ILC_RDC             1662
#define IDC_ILC_RE0             1663
#define IDC_ILC_RE4             1671
#define IDC_ILC_RE8             1672
#define IDC_ILC_REC             1621
#define IDC_ILC_DEV_INIT        1817
#define IDC_ILC_LBUS_CTRL       1818
#define IDC_ILC_LBUS_TIMERS     1820
#define IDC_ILC_ARBITRATION     1819
#define IDC_ILC_ENDIAN          1822
#define IDC_ILC_PCI_BUS_CTRL    1823
#define IDC_ILC_SPACE1_DETAILS  1825
#define IDC_ILC_SPACE2_DETAILS  1826
#define IDC_ILC_PCI_REMAP       1828
#define IDC_ILC_DM_CONFIG       1829
#define IDC_ILC_TIMEOUT_ENABLE  1821
#define IDC_ILC_SPACE1_ENABLE   1827
#define IDC_ILC_SPACE2_ENABLE   1824
#define IDC_ILC_APPLY           1561
#define IDC_ILC_REFRESH         2058

// Device initialization editor (80h)
#define IDD_IOP730_DEV_INIT  284
#define IDC_IDI_CPU_RESET    1822
#define IDC_IDI_MASK_REV     1837
#define IDC_IDI_ID_SELECT    1824
#define IDC_IDI_TRACE_ENABLE 1825
#define IDC_IDI_EE_PRESENT   1826
#define IDC_IDI_EE_PROTECTED 1828
#define IDC_IDI_EE_DATA_OUT  1827
#define IDC_IDI_EE_CLOCK     1829
#define IDC_IDI_EE_CS        1830
#define IDC_IDI_EE_WRITE_BIT 1831
#define IDC_IDI_EE_READ_BIT  1832
#define IDC_IDI_EE_NONBLANK  1833
#define IDC_IDI_RELOAD       1834
#define IDC_IDI_SW_RESET     1835
#define IDC_IDI_INIT_STATUS  1836

// Local bus control editor (84h)
#define IDD_IOP730_LBUS_CTRL 285
#define IDC_ILB_BIT0         1838
#define IDC_ILB_BIT1         1839
#define IDC_ILB_BIT2         1840
#define IDC_ILB_BIT3         1841
#define IDC_ILB_BIT4         1842
#define IDC_ILB_BIT5         1843
#define IDC_ILB_BIT6         1844
#define IDC_ILB_BIT7         1845
#define IDC_ILB_BIT8         1846
#define IDC_ILB_BIT9         1847
#define IDC_ILB_BIT10        1848
#define IDC_ILB_BIT11        1849
#define IDC_ILB_BIT16        1850
#define IDC_ILB_BIT17        1851
#define IDC_ILB_BIT19        1852
#define IDC_ILB_BIT21        1853
#define IDC_ILB_WRITE_DELAY  1856
#define IDC_ILB_BIT24        1854
#define IDC_ILB_BIT25        1855

// Local bus timers editor (8Ch)
#define IDD_IOP730_LBUS_TIMERS 286
#define IDC_ILT_LATENCY        1858
#define IDC_ILT_LATENCY_ENABLE 1857
#define IDC_ILT_PAUSE          1860
#define IDC_ILT_PAUSE_ENABLE   1859

// Local/DMA arbitration editor (90h)
#define IDD_IOP730_ARBITRATION  287
#define IDC_IAR_ARBITER_ENABLE  1147
#define IDC_IAR_LOCAL_PRIORITY  1857
#define IDC_IAR_DMA_PRIORITY    1858
#define IDC_IAR_PARK_ENABLE     1861
#define IDC_IAR_PREEMPT_ENABLE  1862
#define IDC_IAR_RELEASE_MODE    1863
#define IDC_IAR_LOCK_ENABLE     1864
#define IDC_IAR_LATENCY_GATE    1865
#define IDC_IAR_BOFF_ENABLE     1866
#define IDC_IAR_BOFF_DELAY      1869
#define IDC_IAR_BOFF_RESOLUTION 1868

// Big/little endian editor (94h)
#define IDD_IOP730_ENDIAN 288
#define IDC_IEN_BIT0      1870
#define IDC_IEN_BIT1      1871
#define IDC_IEN_BIT2      1872
#define IDC_IEN_BIT3      1873

// PCI bus control editor (98h)
#define IDD_IOP730_PCI_BUS_CTRL 289
#define IDC_IPB_DMA_READ        1874
#define IDC_IPB_DMA_WRITE       1875
#define IDC_IPB_DM_READ         1876
#define IDC_IPB_DM_WRITE        1878
#define IDC_IPB_BIT16           1879
#define IDC_IPB_BIT17           1880
#define IDC_IPB_BIT18           1881
#define IDC_IPB_BIT19           1882
#define IDC_IPB_BIT20           1883
#define IDC_IPB_BIT21           1884
#define IDC_IPB_BIT22           1885
#define IDC_IPB_BIT23           1886
#define IDC_IPB_BIT24           1887
#define IDC_IPB_BIT25           1890
#define IDC_IPB_BIT26           1888
#define IDC_IPB_BIT27           1889
#define IDC_IPB_RETRY_DELAY     1877

// PCI remap editor for direct master to PCI (D0h)
#define IDD_IOP730_PCI_REMAP     291
#define IDC_IPR_MEM_ENABLE       1166
#define IDC_IPR_IO_ENABLE        1167
#define IDC_IPR_LLOCK_ENABLE     1168
#define IDC_IPR_PREFETCH_CONT    1173
#define IDC_IPR_PREFETCH_4       1163
#define IDC_IPR_PREFETCH_8       1164
#define IDC_IPR_PREFETCH_16      1165
#define IDC_IPR_PREFETCH_LIMITED 1170
#define IDC_IPR_READ_MODE        1169
#define IDC_IPR_WRITE_INVALIDATE 1015
#define IDC_IPR_ALMOST_FULL      1171
#define IDC_IPR_DELAY_0          1029
#define IDC_IPR_DELAY_4          1030
#define IDC_IPR_DELAY_8          1031
#define IDC_IPR_DELAY_16         1145
#define IDC_IPR_IO_REMAP         1099
#define IDC_IPR_REMAP            1172

// Address-space editor (range registers and PCI base addresses)
#define IDD_ADDR_SPACE       290
#define IDC_ASP_PCI32        1888
#define IDC_ASP_BELOW_1MB    1889
#define IDC_ASP_PCI64        1890
#define IDC_ASP_MEMORY_SPACE 1891
#define IDC_ASP_PREFETCHABLE 1892
#define IDC_ASP_ADDRESS      1893
#define IDC_ASP_CAPTION      1894
