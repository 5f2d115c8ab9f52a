// Device scan, board identification, chip detection and device opening (PCI mode).
#include "Keltra.h"

BOOL CKeltraApp::ScanForDevices() {
    return FALSE;
}

void CKeltraApp::IdentifyBoard(CDeviceProperties&) {}

BOOL CKeltraApp::DetectChipType(CDeviceProperties&) {
    return FALSE;
}

BOOL CKeltraApp::OpenDevice(int) {
    return FALSE;
}

void CKeltraApp::ApplyDeviceProperties() {}
