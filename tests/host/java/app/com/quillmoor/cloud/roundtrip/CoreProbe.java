// Test-only native entry into the core, exported by the probe library, which
// uses the core and the bridge inside the real native library.
package com.quillmoor.cloud.roundtrip;

public final class CoreProbe {
    static {
        System.loadLibrary("nimbarra_jni_probe");
    }

    private CoreProbe() {}

    // Runs the start-up queries, then returns the session values in the
    // order of the queries, with userId after factUserId.
    public static native String[] startUpSession();

    public static native String callHost(String message);

    // The same call, made from a native thread the VM has never seen.
    public static native String callHostFromNativeThread(String message);

    // Many calls inside one native frame: leaked local references would
    // exceed the frame's capacity (reported under -Xcheck:jni).
    public static native void callHostRepeatedly(String message, int times);

    public static native long currentTime();

    public static native void exitApplication();

    public static native boolean isCancelWait();

    public static native void setCancelWait(boolean value);
}
