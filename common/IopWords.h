/* Words of the IOP mailbox protocol, shared by the program and the board's monitor firmware.
 * Command words go into mailbox 6 (or the PCI-to-local doorbell); the handshake words carry
 * the high byte A5h so they never equal a size, an offset or a RAM address the host writes.
 * Contract of the FLASH exchanges: the monitor writes its buffer address into mailbox 6
 * before IOPW_FLASH_QUERY_ACK into mailbox 5, and the status into mailbox 5 (0 = OK) before
 * IOPW_DONE into mailbox 6; it clears the doorbell when it takes a request. */
#ifndef KELTRA_IOPWORDS_H
#define KELTRA_IOPWORDS_H

#define IOPW_PCI_DOWNLOAD          0xAAAAAAAAu
#define IOPW_START                 0x55555555u
#define IOPW_SERIAL_RAM            0xAAAABCDEu
#define IOPW_SERIAL_FLASH          0xAAAAFAFAu
#define IOP_DOORBELL_FLASH_PROGRAM 0x32466C53u
#define IOP_DOORBELL_FLASH_READ    0x34466C53u

#define IOPW_READY           0xA5000001u
#define IOPW_FLASH_QUERY     0xA5000002u
#define IOPW_FLASH_QUERY_ACK 0xA5000003u
#define IOPW_DONE            0xA5000004u

/* Monitor status in mailbox 5 after IOPW_DONE. */
#define IOP_STATUS_OK           0u
#define IOP_STATUS_WRONG_DEVICE 1u
#define IOP_STATUS_BAD_RANGE    2u

#endif
