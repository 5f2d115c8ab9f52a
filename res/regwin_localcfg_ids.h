// Resource ids of the 7420/7440 Local Configuration windows and their editors.
#pragma once

#define IDD_7420_LOCAL_CONFIG 400
#define IDD_7440_LOCAL_CONFIG 401
#define IDD_7420_REGION0_DESC 402
#define IDD_7420_REGION1_DESC 403
#define IDD_ENDIAN_DESC       404
#define IDD_7440_LOCAL_MISC   405
#define IDD_7420_DM_CONFIG    406
#define IDD_7420_DM_REMAP     407
#define IDD_7420_MODE_ARB     408
#define IDD_7440_MODE_ARB     409

// Local Configuration windows (both templates use the same ids). Register edits, in one
// range for the kill-focus handler; 0Dh and 0Eh are the 7440's fields of 0Ch.
#define IDC_LC_R00 4001
#define IDC_LC_R04 4002
#define IDC_LC_R08 4003
#define IDC_LC_R0C 4004
#define IDC_LC_R0D 4005
#define IDC_LC_R0E 4006
#define IDC_LC_R10 4007
#define IDC_LC_R14 4008
#define IDC_LC_R18 4009
#define IDC_LC_R1C 4010
#define IDC_LC_R20 4011
#define IDC_LC_R24 4012
#define IDC_LC_R28 4013
#define IDC_LC_R2C 4014
#define IDC_LC_RF0 4015
#define IDC_LC_RF4 4016
#define IDC_LC_RF8 4017
#define IDC_LC_RFC 4018
// Offset statics
#define IDC_LC_O00 4031
#define IDC_LC_O04 4032
#define IDC_LC_O08 4033
#define IDC_LC_O0C 4034
#define IDC_LC_O0D 4035
#define IDC_LC_O0E 4036
#define IDC_LC_O10 4037
#define IDC_LC_O14 4038
#define IDC_LC_O18 4039
#define IDC_LC_O1C 4040
#define IDC_LC_O20 4041
#define IDC_LC_O24 4042
#define IDC_LC_O28 4043
#define IDC_LC_O2C 4044
#define IDC_LC_OF0 4045
#define IDC_LC_OF4 4046
#define IDC_LC_OF8 4047
#define IDC_LC_OFC 4048
// Derived displays, combos, checks and buttons
#define IDC_LC_SIZE0      4051
#define IDC_LC_ROM_SIZE   4052
#define IDC_LC_DM_SIZE    4053
#define IDC_LC_SIZE1      4054
#define IDC_LC_DELAY      4055
#define IDC_LC_MAP0       4061
#define IDC_LC_ENCODE0    4062
#define IDC_LC_MAP1       4063
#define IDC_LC_ENCODE1    4064
#define IDC_LC_PREFETCH0  4071
#define IDC_LC_DSLAVE0    4072
#define IDC_LC_BREQ_EN    4073
#define IDC_LC_BREQ_TIMER 4074
#define IDC_LC_PREFETCH1  4075
#define IDC_LC_DSLAVE1    4076
#define IDC_LC_ED08       4081
#define IDC_LC_ED0C       4082
#define IDC_LC_ED0D       4083
#define IDC_LC_ED18       4084
#define IDC_LC_ED28       4085
#define IDC_LC_ED2C       4086
#define IDC_LC_EDF8       4087
#define IDC_LC_REFRESH    4090

// Region 0 descriptor editor (18h)
#define IDC_R0_MS0_8BIT     4101
#define IDC_R0_MS0_16BIT    4102
#define IDC_R0_MS0_32BIT    4103
#define IDC_R0_ROM_8BIT     4104
#define IDC_R0_ROM_16BIT    4105
#define IDC_R0_ROM_32BIT    4106
#define IDC_R0_MS0_WAIT     4111
#define IDC_R0_ROM_WAIT     4112
#define IDC_R0_PREFETCH_CNT 4113
#define IDC_R0_RETRY_DELAY  4114
#define IDC_R0_MS0_READY    4121
#define IDC_R0_MS0_BTERM    4122
#define IDC_R0_MS0_NOPREF   4123
#define IDC_R0_ROM_NOPREF   4124
#define IDC_R0_PREF_CNT_EN  4125
#define IDC_R0_ROM_READY    4126
#define IDC_R0_ROM_BTERM    4127
#define IDC_R0_MS0_BURST    4128
#define IDC_R0_EXTRA_LONG   4129
#define IDC_R0_ROM_BURST    4130
#define IDC_R0_DS_WRITE     4131

// Region 1 descriptor editor (F8h)
#define IDC_R1_8BIT         4141
#define IDC_R1_16BIT        4142
#define IDC_R1_32BIT        4143
#define IDC_R1_WAIT         4144
#define IDC_R1_PREFETCH_CNT 4145
#define IDC_R1_READY        4151
#define IDC_R1_BTERM        4152
#define IDC_R1_BURST        4153
#define IDC_R1_NOPREF       4154
#define IDC_R1_PREF_CNT_EN  4155

// Big/little endian descriptor editor (0Ch bits 7-0): checks for bits 0-7
#define IDC_EN_BIT0 4161
#define IDC_EN_BIT1 4162
#define IDC_EN_BIT2 4163
#define IDC_EN_BIT3 4164
#define IDC_EN_BIT4 4165
#define IDC_EN_BIT5 4166
#define IDC_EN_BIT6 4167
#define IDC_EN_BIT7 4168

// Local miscellaneous control editor (0Ch bits 15-8, as a byte)
#define IDC_LM_BIT0 4171
#define IDC_LM_BIT1 4172
#define IDC_LM_BIT2 4173
#define IDC_LM_BIT4 4174
#define IDC_LM_BIT5 4175
#define IDC_LM_BIT6 4176

// DM configuration editor (2Ch)
#define IDC_DMC_TYPE0    4181
#define IDC_DMC_TYPE1    4182
#define IDC_DMC_REGISTER 4183
#define IDC_DMC_FUNCTION 4184
#define IDC_DMC_DEVICE   4185
#define IDC_DMC_BUS      4186
#define IDC_DMC_ENABLED  4187

// DM PCI remap editor (28h)
#define IDC_DMR_MEM_EN      4201
#define IDC_DMR_IO_EN       4202
#define IDC_DMR_LLOCK       4203
#define IDC_DMR_READ_MODE   4204
#define IDC_DMR_WRITE_INV   4205
#define IDC_DMR_PREF_LIMIT  4206
#define IDC_DMR_IO_REMAP    4207
#define IDC_DMR_PREF_CONT   4211
#define IDC_DMR_PREF_4      4212
#define IDC_DMR_PREF_8      4213
#define IDC_DMR_PREF_16     4214
#define IDC_DMR_DELAY_0     4215
#define IDC_DMR_DELAY_4     4216
#define IDC_DMR_DELAY_8     4217
#define IDC_DMR_DELAY_16    4218
#define IDC_DMR_ALMOST_FULL 4221
#define IDC_DMR_PCI_REMAP   4222

// Mode/arbitration editors (08h); the 7440's adds the bit-31 group
#define IDC_MA_LATENCY      4231
#define IDC_MA_PAUSE        4232
#define IDC_MA_LATENCY_EN   4241
#define IDC_MA_PAUSE_EN     4242
#define IDC_MA_BREQ_EN      4243
#define IDC_MA_GIVE_UP      4244
#define IDC_MA_LLOCKO       4245
#define IDC_MA_PCI_REQ      4246
#define IDC_MA_PCI_21       4247
#define IDC_MA_NO_WRITE     4248
#define IDC_MA_WRITE_FLUSH  4249
#define IDC_MA_GATE_LATENCY 4250
#define IDC_MA_NO_FLUSH     4251
#define IDC_MA_SUBSYSTEM_ID 4252
#define IDC_MA_PRIO_ROT     4261
#define IDC_MA_PRIO_CH0     4262
#define IDC_MA_PRIO_CH1     4263
#define IDC_MA_WAIT_SIGNAL  4264
#define IDC_MA_BIG_ENDIAN   4265
