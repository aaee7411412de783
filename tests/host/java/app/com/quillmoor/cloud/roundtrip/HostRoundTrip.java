// The command channel through a real VM: the core's start-up queries reach
// the host class and its answers come back as the session values, the exit
// message arrives byte for byte, and the inbound action sets the flag.
package com.quillmoor.cloud.roundtrip;

import com.quillmoor.cloud.platform.VorlaMethods;
import com.quillmoor.cloud.platform.utils.JavaHelper;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;

public final class HostRoundTrip {
    public static void main(String[] args) throws Exception {
        Checks checks = new Checks();
        // The host loads the library through its helper class first.
        Class.forName(JavaHelper.class.getName());

        startUpQueries(checks);
        exitMessage(checks);
        textSurvivesBothDirections(checks);
        currentTime(checks);
        nativeThread(checks);
        hostFailures(checks);
        localReferences(checks);
        inboundAction(checks);
        checks.finish();
    }

    private static void startUpQueries(Checks checks) {
        VorlaMethods.clear();
        String[] values = CoreProbe.startUpSession();

        List<String> expectedMessages = new ArrayList<>();
        for (String order : VorlaMethods.ANSWERS.keySet()) {
            expectedMessages.add("{\"info\":\"\",\"order\":\"" + order + "\"}\n");
        }
        checks.equal("sixteen queries in order", expectedMessages, VorlaMethods.received());

        Map<String, String> answers = VorlaMethods.ANSWERS;
        String[] expected = {
            answers.get("appId"), answers.get("appKey"), answers.get("regionIdList"),
            answers.get("getVersionCode"), answers.get("getVersionName"),
            answers.get("getUserId"), answers.get("getUserId"), answers.get("getBossId"),
            answers.get("getServerUrl"), answers.get("getThirdUserId"), answers.get("getHotVersion"),
            answers.get("getDeviceType"), answers.get("getDeviceMode"), answers.get("getSystemVersion"),
            answers.get("getYunServer") + "/api.php/Checkup/gamestart/",
            answers.get("getNetworkOperator"), answers.get("getSimOperator"),
        };
        String[] names = {
            "appId", "appKey", "regionIdList", "apkVersonCode", "apkVersionName", "factUserId", "userId",
            "bossId", "serverUrl", "thirdUserId", "hotVersion", "deviceType", "deviceMode", "systemVersion",
            "brisoltUrl", "networkOperator", "simOperator",
        };
        checks.equal("session value count", expected.length, values.length);
        for (int i = 0; i < Math.min(expected.length, values.length); ++i) {
            checks.equal("session value " + names[i], expected[i], values[i]);
        }
    }

    private static void exitMessage(Checks checks) {
        VorlaMethods.clear();
        CoreProbe.exitApplication();
        List<String> received = VorlaMethods.received();
        checks.equal("exit sends one message", 1, received.size());
        if (!received.isEmpty()) {
            checks.equal("exit message", "{\"info\":\"\",\"order\":\"exit\"}\n", received.get(0));
        }
    }

    private static void textSurvivesBothDirections(Checks checks) {
        // Chinese, a character outside the BMP and an embedded NUL: the
        // places where Java's own modified UTF-8 differs from UTF-8.
        String[] texts = {"plain", "\u6df1\u5733 \u5927\u533a", "emoji \ud83c\udfae!", "nul\u0000inside", ""};
        for (String text : texts) {
            VorlaMethods.clear();
            String reply = CoreProbe.callHost(text);
            checks.equal("host received " + text, List.of(text), VorlaMethods.received());
            checks.equal("core received " + text, text, reply);
        }
    }

    private static void currentTime(Checks checks) {
        // The host answers 1700000123456; the core keeps the last nine digits.
        checks.equal("current time", 123456L, CoreProbe.currentTime());
    }

    private static void nativeThread(Checks checks) {
        VorlaMethods.clear();
        checks.equal("reply on a native thread", "from a worker", CoreProbe.callHostFromNativeThread("from a worker"));
        checks.equal("message on a native thread", List.of("from a worker"), VorlaMethods.received());
    }

    private static void hostFailures(Checks checks) {
        // A throwing host method and a null reply both read as "", and no
        // exception is left pending (it would surface here).
        checks.equal("throwing host", "", CoreProbe.callHost("{\"info\":\"\",\"order\":\"throw\"}\n"));
        checks.equal("null reply", "", CoreProbe.callHost("{\"info\":\"\",\"order\":\"null\"}\n"));
        checks.equal("channel still works", "after", CoreProbe.callHost("after"));
    }

    private static void localReferences(Checks checks) {
        VorlaMethods.clear();
        CoreProbe.callHostRepeatedly("again", 5000);
        checks.equal("repeated calls all arrive", 5000, VorlaMethods.received().size());
    }

    private static void inboundAction(Checks checks) {
        CoreProbe.setCancelWait(false);
        JavaHelper.backAction("somethingElse", "data");
        checks.equal("other action ignored", false, CoreProbe.isCancelWait());
        JavaHelper.backAction("startGameCallBack", "");
        checks.equal("startGameCallBack sets the flag", true, CoreProbe.isCancelWait());
        JavaHelper.backAction("startGameCallBack", null);
        checks.equal("a second callback keeps it set", true, CoreProbe.isCancelWait());
        CoreProbe.setCancelWait(false);
        JavaHelper.backAction(null, null);
        checks.equal("null action ignored", false, CoreProbe.isCancelWait());
    }
}
