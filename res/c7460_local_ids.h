// Resource ids of the 7460 Local Configuration and Chip Select windows and of the 7460 bus
// region and run-time editors. Ids are per dialog: some numbers recur in other dialogs.
#pragma once

// Local Configuration Registers
#define IDD_7460_LOCAL_CONFIG 320
#define IDC_L6_R00            2308
#define IDC_L6_R04            2309
#define IDC_L6_R08            1574
#define IDC_L6_R0C            1575
#define IDC_L6_R10            1576
#define IDC_L6_R14            2320
#define IDC_L6_R18            2321
#define IDC_L6_R1C            2322
#define IDC_L6_R20            1577
#define IDC_L6_R24            1578
#define IDC_L6_R28            2323
#define IDC_L6_R2C            2324
#define IDC_L6_R30            1277
#define IDC_L6_R34            1278
#define IDC_L6_R38            1279
#define IDC_L6_D00            2310
#define IDC_L6_D04            2311
#define IDC_L6_D08            2312
#define IDC_L6_D0C            2313
#define IDC_L6_D28            2314
#define IDC_L6_D2C            2315
#define IDC_L6_D30            2316
#define IDC_L6_D34            2317
#define IDC_L6_D38            1825
#define IDC_L6_S0_ENABLE      1147
#define IDC_L6_S1_ENABLE      1148
#define IDC_L6_S2_ENABLE      1149
#define IDC_L6_S3_ENABLE      1150
#define IDC_L6_APPLY          2318
#define IDC_L6_REFRESH        2319

// Bus region descriptor editor
#define IDD_7460_BUS_REGION  321
#define IDC_BR6_WIDTH8       2325
#define IDC_BR6_WIDTH16      2326
#define IDC_BR6_WIDTH32      2327
#define IDC_BR6_PREFETCH0    2328
#define IDC_BR6_PREFETCH4    2329
#define IDC_BR6_PREFETCH8    2330
#define IDC_BR6_PREFETCH16   2331
#define IDC_BR6_BURST        2332
#define IDC_BR6_READY        2333
#define IDC_BR6_BTERM        2334
#define IDC_BR6_PREFETCH_EN  2335
#define IDC_BR6_BYTE_ORDER   2336
#define IDC_BR6_BIG_ENDIAN   2337
#define IDC_BR6_NRAD         2338
#define IDC_BR6_NRDD         2339
#define IDC_BR6_NXDA         2340
#define IDC_BR6_NWAD         2341
#define IDC_BR6_NWDD         2342
#define IDC_BR6_WRITE_HOLD   1879
#define IDC_BR6_READ_STROBE  1880
#define IDC_BR6_WRITE_STROBE 1881

// Chip Select Registers
#define IDD_7460_CHIP_SELECT 322
#define IDC_CS6_R3C          2343
#define IDC_CS6_R40          2344
#define IDC_CS6_R44          2345
#define IDC_CS6_R48          2346
#define IDC_CS6_CS0_ENABLE   2347
#define IDC_CS6_CS1_ENABLE   2348
#define IDC_CS6_CS2_ENABLE   2349
#define IDC_CS6_CS3_ENABLE   2350
#define IDC_CS6_APPLY        2351
#define IDC_CS6_REFRESH      2352

// Interrupt Control/Status editor (4Ch)
#define IDD_7460_INT_CTRL_STATUS 324
#define IDC_IC6_LINT1_ENABLE     2363
#define IDC_IC6_LINT1_POLARITY   2364
#define IDC_IC6_LINT1_STATUS     2365
#define IDC_IC6_LINT2_ENABLE     2366
#define IDC_IC6_LINT2_POLARITY   2367
#define IDC_IC6_LINT2_STATUS     2368
#define IDC_IC6_PCI_INT_ENABLE   2369
#define IDC_IC6_SOFTWARE_INT     2370
#define IDC_IC6_LINT1_SELECT     2371
#define IDC_IC6_LINT2_SELECT     2372
#define IDC_IC6_LINT1_CLEAR      2373
#define IDC_IC6_LINT2_CLEAR      2374
#define IDC_IC6_BOUNDARY         1570

// PCI Target Response, Serial EEPROM, and Initialization Control editor (50h)
#define IDD_7460_TARGET_RESPONSE 325
#define IDC_TR6_FIFO_FULL        2375
#define IDC_TR6_LGNT_SELECT      2376
#define IDC_TR6_READY_TIMEOUT    2377
#define IDC_TR6_TIMEOUT_SELECT   2378
#define IDC_TR6_DELAYED_READ     2379
#define IDC_TR6_READ_FLUSH       2380
#define IDC_TR6_READ_NO_FLUSH    2381
#define IDC_TR6_READ_NO_WRITE    2382
#define IDC_TR6_PCI_WRITE        2383
#define IDC_TR6_LOCK_ENABLE      2384
#define IDC_TR6_EE_CLOCK         2385
#define IDC_TR6_EE_SELECT        2386
#define IDC_TR6_DELAY0           2387
#define IDC_TR6_DELAY4           2388
#define IDC_TR6_DELAY8           2389
#define IDC_TR6_DELAY16          2390
#define IDC_TR6_BAR_BOTH         2332
#define IDC_TR6_BAR_MEMORY       2333
#define IDC_TR6_BAR_IO           2334
#define IDC_TR6_RETRY_DELAY      2391
#define IDC_TR6_EE_READ          1891
#define IDC_TR6_EE_VALID         1892
#define IDC_TR6_EE_WRITE         1893
#define IDC_TR6_RESET            1894
#define IDC_TR6_DISCONNECT       1895
#define IDC_TR6_RELOAD           1896

// General Purpose I/O Control editor (54h): pin select, direction and data of each pin
#define IDD_7460_GPIO_CTRL 326
#define IDC_GP6_SELECT0    2392
#define IDC_GP6_DIR0       2393
#define IDC_GP6_DATA0      2394
#define IDC_GP6_SELECT1    2395
#define IDC_GP6_DIR1       2396
#define IDC_GP6_DATA1      2397
#define IDC_GP6_SELECT2    2398
#define IDC_GP6_DIR2       2399
#define IDC_GP6_DATA2      2400
#define IDC_GP6_SELECT3    2401
#define IDC_GP6_DIR3       2402
#define IDC_GP6_DATA3      2403
#define IDC_GP6_SELECT4    2404
#define IDC_GP6_DIR4       2405
#define IDC_GP6_DATA4      2406
#define IDC_GP6_SELECT5    2407
#define IDC_GP6_DIR5       2408
#define IDC_GP6_DATA5      2409
#define IDC_GP6_SELECT6    2410
#define IDC_GP6_DIR6       2411
#define IDC_GP6_DATA6      2412
#define IDC_GP6_SELECT7    2413
#define IDC_GP6_DIR7       2414
#define IDC_GP6_DATA7      2415
#define IDC_GP6_DIR8       2417
#define IDC_GP6_DATA8      2418

// Hidden Register 1 and 2 (display only)
#define IDD_7460_HIDDEN_REG1  327
#define IDC_HR6_D0_CONSUMED   2395
#define IDC_HR6_D3_CONSUMED   2396
#define IDC_HR6_D0_DISSIPATED 2397
#define IDC_HR6_D3_DISSIPATED 2398
#define IDD_7460_HIDDEN_REG2  328
#define IDC_HR6_SCALE0        2399
#define IDC_HR6_SCALE3        2400
#define IDC_HR6_SCALE4        2401
#define IDC_HR6_SCALE7        2402
