// Run without the host's command class on the class path: every command
// answers "", the clock reads 0 and the start-up queries leave the session
// values empty, while the inbound entry keeps working.
package com.quillmoor.cloud.roundtrip;

import com.quillmoor.cloud.platform.utils.JavaHelper;

public final class HostWithoutBridgeClass {
    public static void main(String[] args) throws Exception {
        Checks checks = new Checks();
        Class.forName(JavaHelper.class.getName());

        boolean hostClassPresent;
        try {
            Class.forName("com.quillmoor.cloud.platform.VorlaMethods");
            hostClassPresent = true;
        } catch (ClassNotFoundException expected) {
            hostClassPresent = false;
        }
        checks.equal("host class absent", false, hostClassPresent);

        checks.equal("command reply", "", CoreProbe.callHost("{\"info\":\"\",\"order\":\"getUserId\"}\n"));
        checks.equal("current time", 0L, CoreProbe.currentTime());
        checks.equal("reply on a native thread", "", CoreProbe.callHostFromNativeThread("x"));

        String[] values = CoreProbe.startUpSession();
        checks.equal("session value count", 17, values.length);
        for (int i = 0; i < values.length; ++i) {
            // brisoltUrl (14) is the empty reply followed by the check-up path.
            String expected = i == 14 ? "/api.php/Checkup/gamestart/" : "";
            checks.equal("session value " + i, expected, values[i]);
        }

        CoreProbe.setCancelWait(false);
        JavaHelper.backAction("startGameCallBack", "");
        checks.equal("startGameCallBack sets the flag", true, CoreProbe.isCancelWait());
        checks.finish();
    }
}
