"""The "tts." page requests as page script sees them, speaking through a
real PulseAudio daemon whose null sink the test records (run under
tests/e2e/speech/with-pulseaudio)."""

import array
import json
import re
import subprocess
import threading
import unittest

from lumora_e2e import (DEFAULT_TIMEOUT, KioskTestCase, wait_until,
                         window_titles)

SENTENCE = ("The quick brown fox jumps over the lazy dog, "
            "and then it runs back home across the wide green field.")
# Far longer than any test lets it play.
LONG_TEXT = " ".join([
    "Read the passage below and answer the questions that follow.",
    "Take your time, and read every sentence with care before you choose.",
] * 6)

SAMPLE_RATE = 22050
# Louder than the quiet between words.
LOUD = 256


# Requests through the page's query function; every answer resolves,
# failures as {code, message}. The page reports through its title, which the
# window title mirrors.
PAGE_SCRIPT = """
function ask(request) {
  return new Promise(function (resolve) {
    cefQuery({
      request: request,
      onSuccess: function (response) { resolve(response); },
      onFailure: function (code, message) {
        resolve({code: code, message: message});
      }
    });
  });
}
function sleep(ms) {
  return new Promise(function (resolve) { setTimeout(resolve, ms); });
}
// Sends `request`; `answer` stays null until it is answered.
function track(request) {
  var query = {answer: null};
  query.done = ask(request).then(function (answer) {
    query.answer = answer;
    return answer;
  });
  return query;
}
function report(text) { document.title = text; }
function speak(text) {
  return ask("tts.startSpeaking:" + JSON.stringify(text));
}
"""


def page(body, **texts):
    constants = "".join(f"var {name} = {json.dumps(text)};\n"
                        for name, text in texts.items())
    return ("<!doctype html><html><head><title>running</title></head><body>"
            "<script>" + PAGE_SCRIPT + constants + "(async function () {\n" +
            body + "\n})();</script></body></html>")


# Speaks a sentence and waits for its end without limit.
SPEAK_AND_WAIT_PAGE = page("""
  var start = performance.now();
  var started = await speak(SENTENCE);
  var done = await ask("tts.waitUntilDone:0");
  report("spoken " + JSON.stringify(
      [started, done, Math.round(performance.now() - start)]));
""", SENTENCE=SENTENCE)

# Stops a long text while a wait for its end is pending.
STOP_PAGE = page("""
  var started = await speak(LONG_TEXT);
  var wait = track("tts.waitUntilDone:0");
  await sleep(1500);
  var answeredBeforeStop = wait.answer !== null;
  var stopAt = performance.now();
  var stopped = await ask("tts.stop");
  var done = await wait.done;
  report("stopped " + JSON.stringify([started, answeredBeforeStop, stopped,
      done, Math.round(performance.now() - stopAt)]));
""", LONG_TEXT=LONG_TEXT)

# Pauses a sentence for three seconds while a wait is pending, then resumes.
PAUSE_PAGE = page("""
  var started = await speak(SENTENCE);
  await sleep(1000);
  var paused = await ask("tts.pause");
  var wait = track("tts.waitUntilDone:0");
  await sleep(3000);
  var answeredWhilePaused = wait.answer !== null;
  var resumed = await ask("tts.resume");
  var done = await wait.done;
  report("resumed " + JSON.stringify(
      [started, paused, answeredWhilePaused, resumed, done]));
""", SENTENCE=SENTENCE)

# Each request's answer while nothing speaks, in order.
ANSWERS = [
    ("tts.startSpeaking",
     {"code": 1101, "message": "Invalid parameter: null"}),
    ("tts.startSpeaking:1", {"code": 1101, "message": "Invalid parameter: 1"}),
    ("tts.setVoiceName:[\"en\"]",
     {"code": 1101, "message": "Invalid parameter: [\"en\"]"}),
    ("tts.setVolume:\"50\"",
     {"code": 1101, "message": "Invalid parameter: \"50\""}),
    ("tts.setRate:1.5", {"code": 1101, "message": "Invalid parameter: 1.5"}),
    ("tts.setLanguage:\"en\"",
     {"code": 1101, "message": "Invalid parameter: \"en\""}),
    ("tts.setVoiceName:\"no-such-voice\"", {"code": 3100, "message": "false"}),
    ("tts.setLanguage:1", {"code": 3101, "message": "false"}),
    ("tts.setVoiceName:\"en-us\"", "true"),
    ("tts.setVolume:80", "true"),
    ("tts.setRate:2", "true"),
    ("tts.pause", "true"),
    ("tts.resume", "true"),
    ("tts.stop", "true"),
    ("tts.waitUntilDone", "true"),
    ("tts.waitUntilDone:500", "true"),
    ("tts.unknown", {"code": -1, "message": "The query has been canceled"}),
]
ANSWERS_PAGE = page("""
  var answers = [];
  for (var i = 0; i < REQUESTS.length; ++i) {
    answers.push(await ask(REQUESTS[i]));
  }
  report("answers " + JSON.stringify(answers));
""", REQUESTS=[request for request, _ in ANSWERS])

# Leaves a wait pending on paused speech, which never ends by itself.
PENDING_WAIT_PAGE = page("""
  await speak(LONG_TEXT);
  await ask("tts.pause");
  ask("tts.waitUntilDone:0");
  report("waiting");
""", LONG_TEXT=LONG_TEXT)


class SinkRecording:
    """Records what the null sink "nul" plays, from its monitor, from
    creation until stop(). Silence is recorded too, so sample positions
    follow the sink's clock."""

    def __init__(self):
        self._process = subprocess.Popen(
            ["parec", "--device=nul.monitor", "--format=s16le",
             f"--rate={SAMPLE_RATE}", "--channels=1", "--raw",
             "--latency-msec=50"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self._data = bytearray()
        self._lock = threading.Lock()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        if not wait_until(self.sample_count):
            raise AssertionError("the sink's monitor records nothing")

    def _read(self):
        while True:
            chunk = self._process.stdout.read1(65536)
            if not chunk:
                return
            with self._lock:
                self._data += chunk

    def sample_count(self):
        with self._lock:
            return len(self._data) // 2

    def seconds(self):
        return self.sample_count() / SAMPLE_RATE

    def record_more(self, seconds):
        """Waits until `seconds` more have been recorded."""
        target = self.sample_count() + int(seconds * SAMPLE_RATE)
        if not wait_until(lambda: self.sample_count() >= target):
            raise AssertionError("the sink's monitor stopped recording")

    def stop(self):
        self._process.terminate()
        self._process.wait(DEFAULT_TIMEOUT)
        self._reader.join(DEFAULT_TIMEOUT)
        self._process.stdout.close()

    def sound(self):
        """When the first and the last loud sample were recorded and the
        longest quiet between them, in seconds; None when nothing loud was
        recorded."""
        with self._lock:
            samples = array.array(
                "h", bytes(self._data[:len(self._data) // 2 * 2]))
        loud = [i for i, sample in enumerate(samples) if abs(sample) > LOUD]
        if not loud:
            return None
        longest_quiet = max((b - a for a, b in zip(loud, loud[1:])), default=0)
        return (loud[0] / SAMPLE_RATE, loud[-1] / SAMPLE_RATE,
                longest_quiet / SAMPLE_RATE)


class TtsTest(KioskTestCase):

    def setUp(self):
        super().setUp()
        self.recording = SinkRecording()
        self.addCleanup(self.recording.stop)

    def wait_for_report(self, kiosk, prefix):
        """The JSON that the page reported after `prefix` in its title."""
        def reported():
            return [title for title in window_titles()
                    if title.startswith(prefix + " ")]
        titles = wait_until(reported)
        if not titles:
            raise AssertionError(f"no report {prefix!r}: {window_titles()}; "
                                 "log:\n" + kiosk.log_text())
        return json.loads(titles[0][len(prefix) + 1:])

    def assert_played_through_the_server(self, kiosk):
        self.assertEqual(0, kiosk.count_log("No audio server"))

    def test_wait_answers_true_after_the_sentence_has_played(self):
        kiosk = self.start(pages={"bootstrap.html": SPEAK_AND_WAIT_PAGE})
        started, done, elapsed_ms = self.wait_for_report(kiosk, "spoken")
        self.recording.record_more(0.5)
        self.assertEqual(["true", "true"], [started, done])

        sound = self.recording.sound()
        self.assertIsNotNone(sound, "nothing was played")
        first, last, _ = sound
        played = last - first
        # The sentence takes seconds at the default rate; the wait lasted
        # about as long as it played.
        self.assertGreater(played, 2.0)
        self.assertGreaterEqual(elapsed_ms / 1000, 0.9 * played)
        self.assert_played_through_the_server(kiosk)

        # The spoken text never reaches the log; the request does.
        self.assertEqual(
            1, kiosk.count_log(r"Handled message: tts\.startSpeaking$"))
        self.assertEqual(0, kiosk.count_log("quick brown fox"))
        self.assertEqual(0, kiosk.terminate())

    def test_stop_ends_speech_and_releases_the_wait(self):
        kiosk = self.start(pages={"bootstrap.html": STOP_PAGE})
        started, answered_before_stop, stopped, done, after_stop_ms = (
            self.wait_for_report(kiosk, "stopped"))
        self.recording.record_more(1.0)
        self.assertEqual(["true", False, "true", "true"],
                         [started, answered_before_stop, stopped, done])
        # The text would go on for half a minute.
        self.assertLess(after_stop_ms, 5000)

        sound = self.recording.sound()
        self.assertIsNotNone(sound, "nothing was played")
        first, last, _ = sound
        self.assertGreater(last - first, 0.5)
        # Quiet since the stop, not merely answered.
        self.assertGreater(self.recording.seconds() - last, 0.5)
        self.assert_played_through_the_server(kiosk)
        self.assertEqual(0, kiosk.terminate())

    def test_pause_holds_speech_and_resume_continues_it(self):
        kiosk = self.start(pages={"bootstrap.html": PAUSE_PAGE})
        started, paused, answered_while_paused, resumed, done = (
            self.wait_for_report(kiosk, "resumed"))
        self.recording.record_more(0.5)
        self.assertEqual(
            ["true", "true", False, "true", "true"],
            [started, paused, answered_while_paused, resumed, done])

        sound = self.recording.sound()
        self.assertIsNotNone(sound, "nothing was played")
        first, last, longest_quiet = sound
        # Three seconds of silence amid the sentence, sound after them.
        self.assertGreater(longest_quiet, 2.5)
        self.assertGreater(last - first - longest_quiet, 2.0)
        self.assert_played_through_the_server(kiosk)
        self.assertEqual(0, kiosk.terminate())

    def test_each_request_answers_as_page_script_expects(self):
        kiosk = self.start(pages={"bootstrap.html": ANSWERS_PAGE})
        answers = self.wait_for_report(kiosk, "answers")
        self.assertEqual(len(ANSWERS), len(answers))
        for (request, expected), answer in zip(ANSWERS, answers):
            with self.subTest(request=request):
                self.assertEqual(expected, answer)
        self.assertEqual(0, kiosk.terminate())

    def test_kiosk_quits_while_a_wait_is_pending(self):
        kiosk = self.start(pages={"bootstrap.html": PENDING_WAIT_PAGE})
        kiosk.wait_for_title("waiting")
        kiosk.wait_for_log(re.escape("Handled message: tts.waitUntilDone:0"))
        self.assertEqual(0, kiosk.terminate())


if __name__ == "__main__":
    unittest.main()
