// The browser build against the headless runner: headless Chromium loads the
// page in lockstep, plays a scripted run with real touch and key events, and
// the game state and the picture must be the same, to the byte, as
// zarkenly-sim's for the same script. Then the page is shown on a phone-sized
// screen in real time and photographed.
//
//   node tests/web/web_test.mjs BUILD_WEB_DIR ZARKENLY_SIM OUT_DIR
import { chromium } from "playwright-core";
import { PNG } from "pngjs";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";

const [webArg, sim, outDir] = process.argv.slice(2);
if (!webArg || !sim || !outDir) {
  console.error("usage: web_test.mjs BUILD_WEB_DIR ZARKENLY_SIM OUT_DIR");
  process.exit(2);
}
const webDir = path.resolve(webArg);
for (const f of ["index.html", "zarkenly.js", "zarkenly.wasm", "zarkenly.data"])
  if (!fs.existsSync(path.join(webDir, f))) {
    console.error(`web_test: ${path.join(webDir, f)} is missing (scripts/web.sh --build-only builds it)`);
    process.exit(1);
  }
fs.mkdirSync(outDir, { recursive: true });

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
}

// --- the page, served from the build folder on a port of its own
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream" };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
  const file = path.join(webDir, path.normalize(name));
  if (!file.startsWith(path.resolve(webDir)) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
  fs.createReadStream(file).pipe(res);
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const base = `http://127.0.0.1:${server.address().port}/index.html`;

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  args: ["--no-sandbox", "--disable-gpu", "--autoplay-policy=no-user-gesture-required"],
});

// --- the run: a phone on a 360 x 740 screen, the first run (the tutorial),
// steered with the two touch zones, paused and resumed with the back key.
const W = 360, H = 740, SEED = 7;
const script = [
  // [frame, event, x, y]: touches in display pixels
  [200, "touch-down", 300, 600],  // the right zone
  [260, "touch-up", 300, 600],
  [300, "touch-down", 60, 600],   // the left zone
  [330, "touch-up", 60, 600],
  [360, "touch-down", 300, 400],
  [420, "touch-up", 300, 400],
  [450, "backspace-down"],
  [452, "backspace-up"],
  [500, "backspace-down"],
  [502, "backspace-up"],
  [520, "touch-down", 250, 650],
  [600, "touch-up", 250, 650],
];
const LAST = 640;  // the frame after which both runs are compared

// The same run in the headless runner.
const scriptFile = path.join(outDir, "run.txt");
fs.writeFileSync(scriptFile, script.map(([f, e, x, y]) => {
  if (e.startsWith("touch")) return `${f} touch:0:${x}:${y} ${e.endsWith("down") ? "down" : "up"}`;
  return `${f} backspace ${e.endsWith("down") ? "down" : "up"}`;
}).join("\n") + "\n");
const simDump = path.join(outDir, "sim.json"), simShot = path.join(outDir, "sim.png");
execFileSync(sim, ["--quiet", "--frames", String(LAST + 1), "--seed", String(SEED), "--platform", "phone",
                   "--display", `${W}x${H}`, "--system-language", "en", "--input", scriptFile,
                   "--dump", `${LAST}:${simDump}`, "--shot", `${LAST}:${simShot}`], { stdio: "inherit" });

const context = await browser.newContext({ viewport: { width: W, height: H }, deviceScaleFactor: 1,
                                           hasTouch: true, isMobile: true });
const page = await context.newPage();
const errors = [];
page.on("pageerror", (e) => errors.push(e.message));
page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
await page.goto(`${base}?lockstep=1&platform=phone&lang=en&seed=${SEED}`);
await page.waitForFunction(() => window.zkReady === true, null, { timeout: 120000 });
const cdp = await context.newCDPSession(page);

async function stepTo(frame) {
  const now = await page.evaluate(() => window.zkFrames());
  if (frame > now) await page.evaluate((n) => window.zkStep(n), frame - now);
}
for (const [f, e, x, y] of script) {
  await stepTo(f);
  if (e.startsWith("touch")) {
    const [cx, cy] = await page.evaluate(([a, b]) => window.zkDisplayToClient(a, b), [x, y]);
    const type = e.endsWith("down") ? "touchStart" : "touchEnd";
    await cdp.send("Input.dispatchTouchEvent", {
      type, touchPoints: type === "touchEnd" ? [] : [{ x: cx, y: cy, id: 0 }] });
  } else {
    await cdp.send("Input.dispatchKeyEvent", {
      type: e.endsWith("down") ? "rawKeyDown" : "keyUp", code: "Backspace", key: "Backspace",
      windowsVirtualKeyCode: 8 });
  }
}
await stepTo(LAST + 1);
check(errors.length === 0, `the page ran without errors ${errors.join("; ")}`);

const webDump = await page.evaluate(() => window.zkDump()) + "\n";
fs.writeFileSync(path.join(outDir, "web.json"), webDump);
const simText = fs.readFileSync(simDump, "utf8");
check(webDump === simText, `the game state after frame ${LAST} is the same as zarkenly-sim's`);
if (webDump !== simText) {
  const a = simText.split("\n"), b = webDump.split("\n");
  const i = a.findIndex((l, k) => l !== b[k]);
  console.log(`  first difference, line ${i + 1}:\n  sim: ${a[i]}\n  web: ${b[i]}`);
}
const room = JSON.parse(webDump).room;
check(room && room.startsWith("rmTutorial"), `the run reached the tutorial (${room})`);

const view = await page.evaluate(() => window.zkViewPixels());
const simPng = PNG.sync.read(fs.readFileSync(simShot));
const webPixels = Buffer.from(view.rgba, "base64");
const same = view.w === simPng.width && view.h === simPng.height && webPixels.equals(simPng.data);
check(same, `the picture (${view.w} x ${view.h}) is the same as zarkenly-sim's (${simPng.width} x ${simPng.height})`);
if (!same && view.w === simPng.width && view.h === simPng.height) {
  let n = 0;
  for (let i = 0; i < webPixels.length; i += 4) if (webPixels.readUInt32LE(i) !== simPng.data.readUInt32LE(i)) n++;
  console.log(`  ${n} pixels differ`);
}
const webPng = new PNG({ width: view.w, height: view.h });
webPixels.copy(webPng.data);
fs.writeFileSync(path.join(outDir, "web.png"), PNG.sync.write(webPng));

// The canvas is the view at a whole-number scale, centred: pixel-exact.
const placement = await page.evaluate(() => {
  const c = document.getElementById("view");
  const r = c.getBoundingClientRect();
  return { cw: c.width, ch: c.height, x: r.left, y: r.top, w: r.width, h: r.height };
});
const scale = placement.w / placement.cw;
check(Number.isInteger(scale) && scale >= 1 && placement.h === placement.ch * scale,
      `the view is shown at a whole-number scale (${JSON.stringify(placement)})`);
await page.screenshot({ path: path.join(outDir, "phone-lockstep.png") });
await context.close();

// --- real time on the same phone screen: the page runs by itself, a touch
// on the right zone steers, and the back key pauses.
const live = await browser.newContext({ viewport: { width: W, height: H }, deviceScaleFactor: 2,
                                        hasTouch: true, isMobile: true });
const livePage = await live.newPage();
const liveErrors = [];
livePage.on("pageerror", (e) => liveErrors.push(e.message));
await livePage.goto(`${base}?platform=phone&lang=en&seed=${SEED}`);
await livePage.waitForFunction(() => window.zkReady === true, null, { timeout: 120000 });
await livePage.waitForFunction(() => window.zkFrames() > 240, null, { timeout: 60000 });
const f1 = await livePage.evaluate(() => window.zkFrames());
await livePage.waitForTimeout(500);
const f2 = await livePage.evaluate(() => window.zkFrames());
check(f2 > f1, `the page plays in real time (${f1} -> ${f2} frames)`);
const liveCdp = await live.newCDPSession(livePage);
await liveCdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: W * 0.8, y: H * 0.8, id: 0 }] });
await livePage.waitForTimeout(400);
await livePage.screenshot({ path: path.join(outDir, "phone.png") });
await liveCdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
check(liveErrors.length === 0, `the live page ran without errors ${liveErrors.join("; ")}`);
await live.close();

await browser.close();
server.close();
console.log(failures ? `web_test: ${failures} check(s) failed` : "web_test: every check passed");
process.exit(failures ? 1 : 0);
