// Native kernel layer, test side: Plug and Play requests and the I/O manager's handles.
#include "klayer_state.h"

#include <algorithm>

namespace kl {

namespace {

// Sends a harness request down a stack and, once complete, copies results back.
NTSTATUS Dispatch(PDEVICE_OBJECT device, PIRP irp, const char* what) {
    // Checked before the call so that a level raised by the test itself is not blamed on the
    // driver.
    if (t_irql != PASSIVE_LEVEL) Violation("HARNESS", "request sent above passive level");
    NTSTATUS st = IoCallDriver(device, irp);
    CheckPassiveAfter(what);
    return st;
}

// Settles a request after dispatch: a completed one is freed and its final status returned, while
// an uncompleted one stays allocated and yields STATUS_PENDING. When a violation is thrown the IRP
// stays in the table, where Reset finds it.
NTSTATUS Finish(PIRP irp, NTSTATUS returned) {
    IrpInfo& info = InfoOf(irp);
    if (!info.completed) {
        if (returned != STATUS_PENDING)
            Violation("IRP_NOT_COMPLETED", "dispatch returned without completing the request");
        return STATUS_PENDING;
    }
    NTSTATUS st = irp->IoStatus.Status;
    // STATUS_PENDING agrees with every final status, as the request may have completed before
    // dispatch returned. Any other return value must equal the completed status: returning
    // STATUS_SUCCESS for a request completed with STATUS_NOT_SUPPORTED is a violation.
    if (returned != STATUS_PENDING && returned != st)
        Violation("STATUS_MISMATCH", "dispatch returned a status other than the request's");
    FreeIrpMemory(irp);
    return st;
}

// A request to the top of a device's stack, answered STATUS_NOT_SUPPORTED until a driver
// sets a status (as for WMI and Plug and Play requests).
PIRP StackIrp(PDEVICE_OBJECT device, UCHAR major, UCHAR minor, PDEVICE_OBJECT& top) {
    top = TopOfStack(device);
    // Each device in the stack needs its own stack location, and StackSize of the top device
    // counts them: 2 for one device attached to a bus device.
    PIRP irp = NewIrp(top->StackSize, true);
    irp->IoStatus.Status = STATUS_NOT_SUPPORTED;
    // A new IRP has no current location yet. Parameters go in the next one, which IoCallDriver
    // makes current for the top device.
    PIO_STACK_LOCATION st = IoGetNextIrpStackLocation(irp);
    st->MajorFunction = major;
    st->MinorFunction = minor;
    return irp;
}

NTSTATUS SendStackIrp(PDEVICE_OBJECT device, UCHAR major, UCHAR minor, const char* what) {
    PDEVICE_OBJECT top;
    PIRP irp = StackIrp(device, major, minor, top);
    return Finish(irp, Dispatch(top, irp, what));
}

} // namespace

// Sends the start request with both resource lists attached. The lists are freed before this
// returns, so a driver has to copy what it wants to keep.
NTSTATUS StartDevice(PDEVICE_OBJECT pdo, const std::vector<CM_PARTIAL_RESOURCE_DESCRIPTOR>& raw,
                     const std::vector<CM_PARTIAL_RESOURCE_DESCRIPTOR>& translated) {
    auto makeList = [](const std::vector<CM_PARTIAL_RESOURCE_DESCRIPTOR>& v) {
        // CM_RESOURCE_LIST already has room for one descriptor, so three descriptors add space for
        // two more. An empty vector adds none and leaves the descriptor count at zero.
        size_t bytes = sizeof(CM_RESOURCE_LIST) +
                       (v.empty() ? 0 : (v.size() - 1)) * sizeof(CM_PARTIAL_RESOURCE_DESCRIPTOR);
        auto* l = (PCM_RESOURCE_LIST)calloc(1, bytes);
        l->Count = 1;
        l->List[0].PartialResourceList.Version = 1;
        l->List[0].PartialResourceList.Revision = 1;
        l->List[0].PartialResourceList.Count = (ULONG)v.size();
        for (size_t i = 0; i < v.size(); i++)
            l->List[0].PartialResourceList.PartialDescriptors[i] = v[i];
        return l;
    };
    PCM_RESOURCE_LIST r = makeList(raw), t = makeList(translated);
    PDEVICE_OBJECT top;
    PIRP irp = StackIrp(pdo, IRP_MJ_PNP, IRP_MN_START_DEVICE, top);
    PIO_STACK_LOCATION st = IoGetNextIrpStackLocation(irp);
    st->Parameters.StartDevice.AllocatedResources = r;
    st->Parameters.StartDevice.AllocatedResourcesTranslated = t;
    NTSTATUS status;
    // A broken rule in the driver arrives here as an exception, so the lists are freed on that
    // path too.
    try {
        status = Finish(irp, Dispatch(top, irp, "start request"));
    } catch (...) {
        free(r);
        free(t);
        throw;
    }
    free(r);
    free(t);
    return status;
}

// Suits minor codes that need no parameters; the stack location is otherwise zero. Passing the bus
// device is enough, as the request enters at the top of its stack.
NTSTATUS PnpRequest(PDEVICE_OBJECT pdo, UCHAR minor) {
    return SendStackIrp(pdo, IRP_MJ_PNP, minor, "Plug and Play request");
}

NTSTATUS SendIrp(PDEVICE_OBJECT device, UCHAR major, UCHAR minor) {
    return SendStackIrp(device, major, minor, "request");
}

namespace {

// Builds a request as if from a user-mode caller of this handle. The file object goes in both
// places where drivers look for it, and CancelInFlight uses the copy in the tail to tell handle
// requests from others.
PIRP FileIrp(File* f, UCHAR major) {
    PDEVICE_OBJECT top = TopOfStack(f->device);
    PIRP irp = NewIrp(top->StackSize, true);
    irp->RequestorMode = UserMode;
    irp->Tail.Overlay.OriginalFileObject = &f->object;
    PIO_STACK_LOCATION st = IoGetNextIrpStackLocation(irp);
    st->MajorFunction = major;
    st->FileObject = &f->object;
    return irp;
}

// Looks up the top device again, so nothing may be attached between FileIrp and this call: the IRP
// has only as many stack locations as the stack had then.
NTSTATUS SendFileIrp(File* f, PIRP irp, const char* what) {
    return Finish(irp, Dispatch(TopOfStack(f->device), irp, what));
}

} // namespace

NTSTATUS Open(const std::wstring& path, File** file, ACCESS_MASK access) {
    *file = nullptr;
    std::wstring p = path, rest;
    PDEVICE_OBJECT dev = nullptr;
    {
        std::lock_guard<std::recursive_mutex> g(S().mu);
        // Longest link or device name that is a prefix ending at a separator.
        for (int pass = 0; pass < 2 && !dev; pass++) {
            for (size_t cut = p.size(); cut > 0; cut--) {
                // Only whole path components count, so a device \Device\Ab is not taken for the
                // path \Device\Abc.
                if (cut < p.size() && p[cut] != L'\\') continue;
                std::wstring head = Lower(p.substr(0, cut));
                if (pass == 0) {
                    auto l = S().links.find(head);
                    if (l != S().links.end()) {
                        // The break leaves only the inner loop; the second pass then searches the
                        // rewritten path among device names, so a link that points to another link
                        // is not followed.
                        p = l->second + p.substr(cut);
                        break;
                    }
                } else {
                    auto d = S().names.find(head);
                    if (d != S().names.end()) {
                        dev = d->second;
                        rest = p.substr(cut);
                        break;
                    }
                }
            }
        }
    }
    if (!dev) return STATUS_OBJECT_NAME_NOT_FOUND;
    if (dev->Flags & DO_DEVICE_INITIALIZING) return STATUS_NO_SUCH_DEVICE;
    auto* f = new File();
    f->device = dev;
    f->name.assign(rest.begin(), rest.end());
    // The terminator is stored but left out of Length. FileName.Buffer points into f->name, which
    // therefore must not be changed while the file object is in use.
    f->name.push_back(0);
    f->object.DeviceObject = dev;
    f->object.FileName.Buffer = f->name.data();
    f->object.FileName.Length = f->object.FileName.MaximumLength =
        (USHORT)(rest.size() * sizeof(WCHAR));
    // This context lives on the stack, so the create request has to finish before the function
    // returns; one left pending is reported below.
    IO_SECURITY_CONTEXT sec = {};
    sec.DesiredAccess = access;
    PIRP irp = FileIrp(f, IRP_MJ_CREATE);
    IoGetNextIrpStackLocation(irp)->Parameters.Create.SecurityContext = &sec;
    // Counted before the request is sent, so that the device memory survives if the driver deletes
    // the device during the create.
    dev->ReferenceCount++;
    NTSTATUS st = SendFileIrp(f, irp, "create");
    if (st == STATUS_PENDING) Violation("HARNESS", "create left pending");
    if (!NT_SUCCESS(st)) {
        dev->ReferenceCount--;
        std::lock_guard<std::recursive_mutex> g(S().mu);
        // IoDeleteDevice leaves a referenced device's memory to whoever drops the last reference,
        // which may be this failed open.
        if (S().devices[dev].deleted && dev->ReferenceCount == 0) FreeDeviceMemory(dev);
        delete f;
        return st;
    }
    *file = f;
    std::lock_guard<std::recursive_mutex> g(S().mu);
    S().files.insert(f);
    return st;
}

namespace {

// Information and copy-back of a completed device-control request; frees it.
NTSTATUS FinishIoctl(PIRP irp, void* system, ULONG outLength, ULONG method, ULONG* returned) {
    // Status and count are copied out first, since the buffer and the IRP are freed before the
    // checks that may throw.
    NTSTATUS status = irp->IoStatus.Status;
    ULONG_PTR n = irp->IoStatus.Information;
    free(system);
    FreeIrpMemory(irp);
    // NT_ERROR is true only for error severity. A warning such as STATUS_BUFFER_OVERFLOW may carry
    // a byte count along with its partial data.
    if (NT_ERROR(status)) {
        if (n) Violation("INFORMATION_ON_ERROR", "error status with a byte count");
    } else if (method == METHOD_BUFFERED) {
        if (n > outLength)
            Violation("INFORMATION_TOO_LARGE", "byte count beyond the output buffer");
        if (returned) *returned = (ULONG)n;
    } else if (returned) {
        *returned = (ULONG)n;
    }
    return status;
}

// Sends the close request, gives back the handle's device reference and frees a deleted device
// when that was the last one. The File is gone afterwards.
void CloseNow(File* f) {
    SendFileIrp(f, FileIrp(f, IRP_MJ_CLOSE), "close");
    PDEVICE_OBJECT dev = f->device;
    dev->ReferenceCount--;
    std::lock_guard<std::recursive_mutex> g(S().mu);
    if (S().devices[dev].deleted && dev->ReferenceCount == 0) FreeDeviceMemory(dev);
    S().files.erase(f);
    delete f;
}

} // namespace

// For requests expected to finish during dispatch; one left pending is a violation because this
// caller would have no Request to collect.
NTSTATUS Ioctl(File* f, ULONG code, const void* in, ULONG inLength, void* out, ULONG outLength,
               ULONG* returned) {
    Request* pending = nullptr;
    NTSTATUS st = IoctlAsync(f, code, in, inLength, out, outLength, returned, &pending);
    if (pending) Violation("HARNESS", "request left pending; use IoctlAsync");
    return st;
}

// Sends a device-control request and either finishes it at once or hands back a Request for
// Collect. In the pending case the output buffer must stay valid until Collect, which does the
// copying for buffered requests.
NTSTATUS IoctlAsync(File* f, ULONG code, const void* in, ULONG inLength, void* out, ULONG outLength,
                    ULONG* returned, Request** pending) {
    if (returned) *returned = 0;
    *pending = nullptr;
    // The low two bits of a control code select the transfer method.
    ULONG method = code & 3;
    PIRP irp = FileIrp(f, IRP_MJ_DEVICE_CONTROL);
    PIO_STACK_LOCATION st = IoGetNextIrpStackLocation(irp);
    st->Parameters.DeviceIoControl.IoControlCode = code;
    st->Parameters.DeviceIoControl.InputBufferLength = inLength;
    st->Parameters.DeviceIoControl.OutputBufferLength = outLength;
    void* system = nullptr;
    ULONG systemLength = 0;
    if (method == METHOD_BUFFERED) {
        // Buffered requests use one buffer in both directions, so it takes the larger size. With 8
        // bytes in and 32 out it has 32 bytes, the first 8 holding the input and the rest the fill
        // pattern.
        systemLength = std::max(inLength, outLength);
    } else if (method != METHOD_NEITHER) {
        systemLength = inLength;
    }
    if (systemLength) {
        // Exactly the length asked for, so an overrun is caught; the rest stays uninitialised.
        system = malloc(systemLength);
        memset(system, 0xA5, systemLength);
        if (in && inLength) memcpy(system, in, inLength);
    }
    irp->AssociatedIrp.SystemBuffer = system;
    if (method == METHOD_NEITHER) {
        st->Parameters.DeviceIoControl.Type3InputBuffer = (PVOID)in;
        irp->UserBuffer = out;
    }
    NTSTATUS status;
    try {
        // No cancel routine is set yet, so this only raises the IRP's Cancel flag, and the driver
        // has to notice it when the request arrives.
        if (S().cancelOnArrival) IoCancelIrp(irp);
        // Dispatch can be made to run in another process than the one NewIrp recorded as
        // requestor. The sender is restored on return and on an exception.
        PEPROCESS sender = CurrentProcess();
        if (DispatchProcess()) SetCurrentProcess(DispatchProcess());
        NTSTATUS r;
        try {
            r = Dispatch(TopOfStack(f->device), irp, "device control");
        } catch (...) {
            SetCurrentProcess(sender);
            throw;
        }
        SetCurrentProcess(sender);
        // The request may complete on another thread at any moment: decided under the lock.
        std::unique_lock<std::recursive_mutex> g(S().mu);
        IrpInfo& info = InfoOf(irp);
        if (!info.completed) {
            if (r != STATUS_PENDING)
                Violation("IRP_NOT_COMPLETED", "dispatch returned without completing the request");
            // From here the Request owns the system buffer and the IRP. It is linked under the
            // lock that completion also takes, so a later completion finds it and marks it done.
            auto* req = new Request{irp, f, system, out, outLength, method};
            info.request = req;
            f->pending.push_back(req);
            *pending = req;
            return STATUS_PENDING;
        }
        g.unlock();
        status = irp->IoStatus.Status;
        if (r != STATUS_PENDING && r != status)
            Violation("STATUS_MISMATCH", "dispatch returned a status other than the request's");
        // Copies only a count that fits; an oversized one is left for FinishIoctl to report.
        ULONG_PTR n = irp->IoStatus.Information;
        if (method == METHOD_BUFFERED && !NT_ERROR(status) && n <= outLength && n && out)
            memcpy(out, system, n);
    } catch (...) {
        free(system);
        FreeIrpMemory(irp);
        throw;
    }
    // Called outside the try block because it frees the buffer and the IRP itself; a violation
    // thrown from it inside the block would free both twice.
    return FinishIoctl(irp, system, outLength, method, returned);
}

bool Done(const Request* r) {
    return r->done;
}

// Copies buffered output, frees the request and returns its final status. The Request is invalid
// afterwards, and so is the File if it was already closed and this was its last request.
NTSTATUS Collect(Request* r, ULONG* returned) {
    if (!r->done) Violation("HARNESS", "request collected before it completed");
    File* f = r->file;
    PIRP irp = r->irp;
    ULONG_PTR n = irp->IoStatus.Information;
    if (r->method == METHOD_BUFFERED && !NT_ERROR(irp->IoStatus.Status) && n <= r->outLength && n &&
        r->out)
        memcpy(r->out, r->system, n);
    // Unlinked before FinishIoctl, which can throw, so the list does not keep a pointer to the
    // deleted Request.
    f->pending.erase(std::find(f->pending.begin(), f->pending.end(), r));
    void* system = r->system;
    ULONG outLength = r->outLength, method = r->method;
    delete r;
    NTSTATUS st = FinishIoctl(irp, system, outLength, method, returned);
    if (f->cleanedUp && f->pending.empty()) CloseNow(f);
    return st;
}

// TRUE means a cancel routine was run, not that the request is finished with: it still has to be
// collected.
BOOLEAN Cancel(Request* r) {
    return IoCancelIrp(r->irp);
}

// Reaches requests that are still inside dispatch and so have no Request yet, which CancelIo
// cannot find.
void CancelInFlight() {
    std::vector<PIRP> live;
    {
        std::lock_guard<std::recursive_mutex> g(S().mu);
        // Stack locations follow the IRP in memory, and the one at StackCount - 1 is the top
        // device's, filled in when the request was built. Its major code tells device-control
        // requests from the rest.
        for (auto& [irp, info] : S().irps)
            if (info.fromHarness && !info.completed && info.powerDrivers.empty() &&
                irp->Tail.Overlay.OriginalFileObject &&
                ((PIO_STACK_LOCATION)(irp + 1))[irp->StackCount - 1].MajorFunction ==
                    IRP_MJ_DEVICE_CONTROL)
                live.push_back(irp);
    }
    // Cancelling runs driver code that may change the request table, so it works from the
    // collected list after the lock is released.
    for (PIRP irp : live)
        IoCancelIrp(irp);
}

// Cancelled requests stay in the handle's pending list until Collect removes them.
void CancelIo(File* f) {
    for (Request* r : std::vector<Request*>(f->pending))
        if (!r->done) IoCancelIrp(r->irp);
}

// Includes requests that have completed but have not been collected.
size_t PendingCount(File* f) {
    return f->pending.size();
}

namespace {
NTSTATUS ReadWrite(File* f, UCHAR major, void* buffer, ULONG length, ULONG* returned) {
    if (returned) *returned = 0;
    PIRP irp = FileIrp(f, major);
    PIO_STACK_LOCATION st = IoGetNextIrpStackLocation(irp);
    // The length is set through the Read member for writes too, which relies on both parameter
    // structures starting with it.
    st->Parameters.Read.Length = length;
    // The driver gets the caller's own pointer, with no system buffer and nothing to copy back.
    irp->UserBuffer = buffer;
    NTSTATUS status = SendFileIrp(f, irp, major == IRP_MJ_READ ? "read" : "write");
    return status;
}
} // namespace

NTSTATUS Read(File* f, void* buffer, ULONG length, ULONG* returned) {
    return ReadWrite(f, IRP_MJ_READ, buffer, length, returned);
}

NTSTATUS Write(File* f, const void* buffer, ULONG length, ULONG* returned) {
    return ReadWrite(f, IRP_MJ_WRITE, (void*)buffer, length, returned);
}

// Sends cleanup at once, but the close request waits for outstanding requests. With two pending,
// the second Collect sends it; with none, it goes out here and the File is already freed on
// return.
NTSTATUS Close(File* f) {
    NTSTATUS st = SendFileIrp(f, FileIrp(f, IRP_MJ_CLEANUP), "cleanup");
    f->cleanedUp = true;
    // Close follows once the handle's last request has completed.
    if (f->pending.empty()) CloseNow(f);
    return st;
}

} // namespace kl
