// Opens the web editor page in headless Chromium and checks what the plug-in
// relies on: the editor in #editor takes typed text (a Tab too), the height
// script resizes it, and a save hands the text to the bound CallSaveFile.
// Exit code 77 (skipped) when Chromium is not installed.
// Usage: node --experimental-websocket editor_page_test.mjs PAGE
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

const page = resolve(process.argv[2]);
const browser = ["chromium", "chromium-browser"].find((name) => {
  try {
    execFileSync("which", [name], { stdio: "ignore" });
    return true;
  } catch {
    return false;
  }
});
if (!browser) {
  console.log("SKIPPED: chromium is not installed (scripts/setup installs it)");
  process.exit(77);
}
if (typeof WebSocket !== "function") {
  console.log("SKIPPED: this Node.js has no WebSocket (Node.js 20 or later is needed)");
  process.exit(77);
}
if (!existsSync(page)) throw new Error(`no page at ${page}`);

const profile = mkdtempSync(join(tmpdir(), "trv-editor-page-"));
const chromium = spawn(browser, ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
  "--remote-debugging-port=0", `--user-data-dir=${profile}`, "--window-size=800,700", "about:blank"],
  { stdio: ["ignore", "ignore", "pipe"] });
const deadline = setTimeout(() => fail("timed out"), 60000);

let failures = 0, passes = 0;
function check(name, ok, detail = "") {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${ok ? "" : `: ${detail}`}`);
}
function fail(why) {
  console.log(`FAIL ${why}`);
  finish(1);
}
function finish(code) {
  clearTimeout(deadline);
  chromium.removeAllListeners("exit");
  chromium.on("exit", () => {
    rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
    process.exit(code);
  });
  chromium.kill();
}

const browserUrl = await new Promise((done) => {
  let text = "";
  chromium.stderr.on("data", (chunk) => {
    text += chunk;
    const found = /DevTools listening on (ws:\/\/\S+)/.exec(text);
    if (found) done(found[1]);
  });
  chromium.on("exit", () => fail(`chromium ended early: ${text}`));
});
const port = new URL(browserUrl).port;
const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
const socket = new WebSocket(targets.find((t) => t.type === "page").webSocketDebuggerUrl);
await new Promise((done) => socket.addEventListener("open", done));

let nextId = 1;
const pending = new Map();
const listeners = [];
socket.addEventListener("message", ({ data }) => {
  const message = JSON.parse(data);
  if (message.id && pending.has(message.id)) {
    pending.get(message.id)(message);
    pending.delete(message.id);
  } else for (const listen of listeners) listen(message);
});
function send(method, params = {}) {
  const id = nextId++;
  socket.send(JSON.stringify({ id, method, params }));
  return new Promise((done, reject) =>
    pending.set(id, (m) => (m.error ? reject(new Error(`${method}: ${m.error.message}`)) : done(m.result))));
}
function nextEvent(method) {
  return new Promise((done) => listeners.push((m) => m.method === method && done(m.params)));
}
async function evaluate(expression) {
  const { result, exceptionDetails } = await send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description}`);
  return result.value;
}
const key = (type, k, code, keyCode, modifiers = 0, text) =>
  send("Input.dispatchKeyEvent", { type, key: k, code, windowsVirtualKeyCode: keyCode, modifiers, text });
async function press(k, code, keyCode, modifiers = 0, text) {
  await key(text ? "keyDown" : "rawKeyDown", k, code, keyCode, modifiers, text);
  await key("keyUp", k, code, keyCode, modifiers);
}
const nextFrame = () => evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))");

// The engine binds CallSaveFile before the page runs, as the plug-in does.
await send("Page.enable");
await send("Runtime.enable");
await send("Runtime.addBinding", { name: "CallSaveFile" });
const loaded = nextEvent("Page.loadEventFired");
await send("Page.navigate", { url: pathToFileURL(page).href });
await loaded;

check("the page has #editor with an editor in it",
  await evaluate("!!document.querySelector('#editor .cm-editor') && typeof editor.layout === 'function'"));
check("the page needs nothing from the network",
  await evaluate("performance.getEntriesByType('resource').every(e => e.name.startsWith('file:'))"));

await evaluate("editor.focus()");
await send("Input.insertText", { text: "如果 (真)" });
await press("Enter", "Enter", 13, 0, "\r");
await press("Tab", "Tab", 9);
await send("Input.insertText", { text: "返回 (1)" });
const typed = await evaluate("editor.getValue()");
check("typed text with a Tab reaches the editor", /^如果 \(真\)\n(\t| {2,})返回 \(1\)$/.test(typed), JSON.stringify(typed));

for (const height of [600, 240]) {
  await evaluate(`$('#editor').css('height','${height}px');editor.layout();`);
  await nextFrame();
  const shown = await evaluate("document.querySelector('#editor .cm-editor').getBoundingClientRect().height");
  check(`the height script makes the editor ${height} pixels high`, shown === height, String(shown));
}

const saved = nextEvent("Runtime.bindingCalled");
await press("s", "KeyS", 83, 2 /* Ctrl */);
const call = await Promise.race([saved, new Promise((done) => setTimeout(() => done(null), 5000))]);
check("Ctrl+S hands the whole text to CallSaveFile", call && call.name === "CallSaveFile" && call.payload === typed,
  JSON.stringify(call));

console.log(`${passes} passed, ${failures} failed`);
finish(failures ? 1 : 0);
