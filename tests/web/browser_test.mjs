// Plays the browser build in headless Chromium, as a player on a phone would:
//   node tests/web/browser_test.mjs BUILD_DIR
// The start screen draws (its pixels), a tap on START starts level 1 and the runner moves, a drag
// steers, hiding the page pauses the run, the bot wins level 1 and a reload keeps its coins and
// high score; no page error and no console error on the way. It measures the page's budgets
// (sizes, the first frame, frames per second) and prints them (and writes BUILD_DIR/web-budgets.json).
// Then it plays against a tuning service and an analytics endpoint of its own on 127.0.0.1 (another
// origin than the page's, so through CORS): the tuning's answer is in force after a reload, and the
// level start is delivered.
// With RUNSHOT_WEB_SCREENS=DIR it saves the start screen, a level and the win screen there.
// Chromium: $RUNSHOT_CHROMIUM, else chromium (or chromium-browser, google-chrome) on PATH.
import { accessSync, constants, readFileSync, writeFileSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { delimiter, join, resolve } from "node:path";
import { gunzipSync, gzipSync } from "node:zlib";
import { chromium } from "playwright-core";
import { PAGE_FILES, servePage } from "../../tools/web/serve.mjs";

const build = resolve(process.argv[2] || "build/web");
const screens = process.env.RUNSHOT_WEB_SCREENS ? resolve(process.env.RUNSHOT_WEB_SCREENS) : null;
const WIDTH = 390, HEIGHT = 844;  // a phone, in CSS pixels

// Budgets of the page (sizes in bytes).
const WASM_LIMIT = 4_000_000;
const GZIPPED_LIMIT = 2_000_000;

let failures = 0;
function check(ok, what, detail = "") {
  console.log(`${ok ? "ok" : "FAILED"} - ${what}${detail ? ` (${detail})` : ""}`);
  if (!ok) failures++;
  return ok;
}

function findChromium() {
  if (process.env.RUNSHOT_CHROMIUM) return process.env.RUNSHOT_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    for (const dir of (process.env.PATH || "").split(delimiter)) {
      const candidate = join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  throw new Error("no chromium on PATH (set RUNSHOT_CHROMIUM to a Chromium or Chrome binary)");
}

// What the page shows, read back from a screenshot: how many colours it has, and where the pixels
// of START's green are in the lower part of the screen (the button's middle, or null).
async function look(page) {
  const png = (await page.screenshot()).toString("base64");
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = "data:image/png;base64," + data;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let gx = 0, gy = 0, green = 0;
    for (let y = 0; y < c.height; y++) {
      for (let x = 0; x < c.width; x++) {
        const i = 4 * (y * c.width + x);
        const r = px[i], gr = px[i + 1], b = px[i + 2];
        colours.add((r >> 3) * 1024 + (gr >> 3) * 32 + (b >> 3));
        // The go-green of START and RESUME (#40C878 and its shades).
        if (y > c.height * 0.55 && gr > 150 && gr > r + 70 && gr > b + 30) {
          gx += x;
          gy += y;
          green++;
        }
      }
    }
    return { colours: colours.size, green, button: green > 200 ? { x: gx / green, y: gy / green } : null };
  }, png);
}

const state = (page) => page.evaluate(() => window.runshot.state());
const frames = (page) => page.evaluate(() => window.runshot.frames());

async function framesPerSecond(page, seconds) {
  const f0 = await frames(page), t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const f1 = await frames(page), t1 = Date.now();
  return Math.round(((f1 - f0) * 10000) / (t1 - t0)) / 10;
}

async function open(page, url) {
  const t0 = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.runshot && window.runshot.timings.firstFrame !== null, null,
                             { timeout: 30000 });
  return { firstFrameMs: Math.round(await page.evaluate(() => window.runshot.timings.firstFrame)), wallMs: Date.now() - t0 };
}

// A tuning service and an analytics endpoint as a page needs them: they allow the page's origin.
function startServices() {
  const seen = { tuningAsks: 0, batches: [], encodings: new Set() };
  const server = createServer((request, response) => {
    const cors = {
      "Access-Control-Allow-Origin": request.headers.origin || "*",
      "Access-Control-Allow-Methods": "GET, POST",
      "Access-Control-Allow-Headers": "Content-Type, Content-Encoding, Authorization",
    };
    const path = new URL(request.url, "http://services").pathname;
    if (request.method === "OPTIONS") {
      response.writeHead(204, cors);
      response.end();
    } else if (request.method === "GET" && path === "/tuning") {
      seen.tuningAsks++;
      response.writeHead(200, { ...cors, "Content-Type": "application/json" });
      response.end(JSON.stringify({ StartFireRange: 33 }));
    } else if (request.method === "POST" && path === "/events") {
      const pieces = [];
      request.on("data", (piece) => pieces.push(piece));
      request.on("end", () => {
        const encoding = request.headers["content-encoding"] || "none";
        seen.encodings.add(encoding);
        const body = Buffer.concat(pieces);
        seen.batches.push(JSON.parse(encoding === "gzip" ? gunzipSync(body).toString() : body.toString()));
        response.writeHead(200, { ...cors, "Content-Type": "application/json" });
        response.end("{}");
      });
    } else {
      response.writeHead(404, cors);
      response.end();
    }
  });
  return new Promise((done) => server.listen(0, "127.0.0.1", () => done({ server, seen })));
}

async function until(condition, seconds) {
  for (let waited = 0; waited < seconds * 10 && !condition(); waited++) await new Promise((r) => setTimeout(r, 100));
  return condition();
}

async function saved(page) {
  await page.waitForFunction(() => window.runshot.savesPending() === 0, null, { timeout: 10000 });
}

const budgets = {};

// --- sizes --------------------------------------------------------------------------------------
const served = [...new Set(Object.values(PAGE_FILES).map(([file]) => file))].filter((f) => f !== "font-licence.txt");
let gzipped = 0;
for (const file of served) {
  const bytes = readFileSync(join(build, file));
  const gz = gzipSync(bytes, { level: 9 }).length;
  budgets[`${file} bytes`] = bytes.length;
  budgets[`${file} gzipped`] = gz;
  gzipped += gz;
}
budgets["page gzipped"] = gzipped;
const wasm = statSync(join(build, "runshot.wasm")).size;
check(wasm <= WASM_LIMIT, "runshot.wasm is at most 4 MB", `${wasm} bytes`);
check(gzipped <= GZIPPED_LIMIT, "the page's downloads are at most 2 MB gzipped", `${gzipped} bytes`);

// --- the page in Chromium -----------------------------------------------------------------------
const server = await servePage(build, { host: "127.0.0.1", port: 0 });
const url = `http://127.0.0.1:${server.address().port}/`;
const args = [
  // WebGL2 in software (no GPU here): ANGLE over SwiftShader.
  "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
  // No connections but the page's own: this machine's network is closed.
  "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
];
if (process.getuid?.() === 0) args.push("--no-sandbox");  // Chromium does not start as root otherwise
const browser = await chromium.launch({ executablePath: findChromium(), args });
const errors = [];
try {
  const context = await browser.newContext({ viewport: { width: WIDTH, height: HEIGHT }, deviceScaleFactor: 1 });
  const watch = (p) => {
    p.on("console", (m) => {
      if (m.type() === "error") errors.push(`console: ${m.text()}`);
    });
    p.on("pageerror", (e) => errors.push(`page error: ${e.message}`));
    return p;
  };
  let page = watch(await context.newPage());

  // A fresh player: the start screen of level 1.
  const first = await open(page, url);
  budgets["first frame ms"] = first.firstFrameMs;
  let s = await state(page);
  check(s.phase === "waiting" && s.prefs.Level === 1, "a fresh page opens on level 1's start screen",
        `${s.phase}, level ${s.prefs.Level}`);
  await page.waitForTimeout(500);
  const start = await look(page);
  check(start.colours > 100 && start.button !== null, "the start screen draws (not a blank canvas)",
        `${start.colours} colours, START ${start.button ? "found" : "not found"}`);
  if (screens) await page.screenshot({ path: join(screens, "web-start.png") });
  budgets["start screen fps"] = await framesPerSecond(page, 3);

  // A tap on START starts the level; the runner moves forward by itself.
  if (start.button) await page.mouse.click(start.button.x, start.button.y);
  await page.waitForFunction(() => window.runshot.state().phase === "running", null, { timeout: 10000 })
    .catch(() => {});
  s = await state(page);
  check(s.phase === "running", "a tap on START starts the level", s.phase);
  const z0 = s.player.z;
  budgets["running level fps"] = await framesPerSecond(page, 3);
  s = await state(page);
  check(s.player.z > z0 + 3, "the runner moves forward", `z ${z0.toFixed(2)} -> ${s.player.z.toFixed(2)}`);

  // A drag to the right steers the runner right.
  const x0 = s.player.x;
  await page.mouse.move(WIDTH / 2, HEIGHT * 0.6);
  await page.mouse.down();
  for (let i = 1; i <= 10; i++) {
    await page.mouse.move(WIDTH / 2 + i * 12, HEIGHT * 0.6);
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(300);
  s = await state(page);
  await page.mouse.up();
  check(s.player.x > x0 + 0.3, "a drag to the right steers the runner right",
        `x ${x0.toFixed(2)} -> ${s.player.x.toFixed(2)}`);

  // The page hidden: the run pauses on its pause screen, and progress is saved; shown again, the
  // pause screen waits for the player.
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  s = await state(page);
  check(s.paused === true, "hiding the page pauses the run", `paused: ${s.paused}`);
  await saved(page);
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => false });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "visible" });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  const zPaused = (await state(page)).player.z;
  await page.waitForTimeout(500);
  s = await state(page);
  check(s.paused === true && s.player.z === zPaused, "shown again, the run waits on the pause screen",
        `paused: ${s.paused}, z ${zPaused.toFixed(2)} -> ${s.player.z.toFixed(2)}`);

  // The player bot plays level 1 to its win screen; the coins it earned are kept.
  await open(page, url + "?autoplay");
  if (screens) {
    // Well into the level, with the gun's cylinders loaded.
    await page.waitForFunction(() => window.runshot.state().player.z > 90, null, { timeout: 120000, polling: 200 })
      .catch(() => {});
    await page.screenshot({ path: join(screens, "web-level.png") });
  }
  await page.waitForFunction(() => window.runshot.state().phase === "won", null, { timeout: 240000, polling: 500 })
    .catch(() => {});
  s = await state(page);
  check(s.phase === "won" && s.prefs.Coin > 0, "the bot wins level 1 and earns coins",
        `${s.phase}, ${s.prefs.Coin} coins`);
  const won = s.prefs;
  await page.waitForTimeout(1500);  // the win screen comes up a second after the win
  if (screens) await page.screenshot({ path: join(screens, "web-win.png") });
  await saved(page);

  // The win was kept when it happened: a second tab, opened while the first still shows its win
  // screen (never hidden), reads it back. Then that tab reloads (a new visit): the same again.
  const winner = page;
  page = watch(await context.newPage());
  await open(page, url);
  s = await state(page);
  check(won.Coin > 0 && s.prefs.Coin === won.Coin && s.prefs.HighScore === won.HighScore,
        "the win is kept at once: another tab reads its coins and high score",
        `coins ${won.Coin} -> ${s.prefs.Coin}, high score ${won.HighScore} -> ${s.prefs.HighScore}`);
  await winner.close();
  await open(page, url);
  s = await state(page);
  check(won.Coin > 0 && s.prefs.Coin === won.Coin && s.prefs.HighScore === won.HighScore && s.prefs.Level === won.Level,
        "a reload keeps the coins, the high score and the level",
        `coins ${won.Coin} -> ${s.prefs.Coin}, high score ${won.HighScore} -> ${s.prefs.HighScore}`);
  check(s.coinText === String(Math.round(won.Coin)), "the start screen shows the kept coins", s.coinText);

  // Remote tuning and analytics through the browser's fetch.
  const services = await startServices();
  const at = `http://127.0.0.1:${services.server.address().port}`;
  const online = `${url}?tuning-url=${encodeURIComponent(at + "/tuning")}&analytics-url=${encodeURIComponent(at + "/events")}`;
  await open(page, online);
  check(await until(() => services.seen.tuningAsks > 0, 10), "the page asks the tuning service");
  check((await state(page)).gun.currentRange === 20, "the answer waits for the next scene load",
        `range ${(await state(page)).gun.currentRange}`);
  const board = await look(page);
  if (board.button) await page.mouse.click(board.button.x, board.button.y);
  const started = () => services.seen.batches.some((b) => (b.events || []).some((e) => e.kind === "level_started"));
  check(await until(started, 15), "the level start is delivered to the analytics endpoint",
        `${services.seen.batches.length} batches: ${JSON.stringify(services.seen.batches).slice(0, 300)}`);
  const sentEvents = services.seen.batches.flatMap((b) => b.events || []);
  check([...services.seen.encodings].join() === "gzip", "the batches go compressed by the browser",
        [...services.seen.encodings].join());
  check(sentEvents.every((e) => e.platform === "web" && /^[0-9a-f]{32}$/.test(e.install) && e.scene !== undefined),
        "the page's events carry the install, the platform and the scene", JSON.stringify(sentEvents[0]));
  await saved(page);
  await open(page, online);
  s = await state(page);
  check(s.gun.currentRange === 33, "after a reload the kept tuning answer is in force", `range ${s.gun.currentRange}`);
  services.server.close();
} finally {
  await browser.close();
  server.close();
}

check(errors.length === 0, "no page error and no console error", errors.slice(0, 5).join("; "));
for (const [name, value] of Object.entries(budgets)) console.log(`budget: ${name} = ${value}`);
writeFileSync(join(build, "web-budgets.json"), JSON.stringify(budgets, null, 2) + "\n");
console.log(failures ? `${failures} check(s) failed` : "every check passed");
process.exit(failures ? 1 : 0);
