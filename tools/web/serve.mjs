// Serves the browser build's page (only its own files) over HTTP.
//   node tools/web/serve.mjs build/web [--host 127.0.0.1] [--port 8080]
// --host 0.0.0.0 makes it reachable from a phone on the same network.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

// What the page is made of; nothing else in the folder (the build's own files) is served.
export const PAGE_FILES = {
  "/": ["index.html", "text/html; charset=utf-8"],
  "/index.html": ["index.html", "text/html; charset=utf-8"],
  "/page.js": ["page.js", "text/javascript; charset=utf-8"],
  "/runshot.js": ["runshot.js", "text/javascript; charset=utf-8"],
  "/runshot.wasm": ["runshot.wasm", "application/wasm"],
  "/runshot.data": ["runshot.data", "application/octet-stream"],
  "/font-licence.txt": ["font-licence.txt", "text/plain; charset=utf-8"],
};

// Starts serving `folder`; resolves to the server once it listens (port 0: any free port).
export function servePage(folder, { host = "127.0.0.1", port = 8080 } = {}) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    const path = new URL(request.url, "http://page").pathname;
    const entry = PAGE_FILES[path];
    if (!entry || (request.method !== "GET" && request.method !== "HEAD")) {
      response.writeHead(entry ? 405 : 404, { "Content-Type": "text/plain" });
      response.end(entry ? "GET only\n" : "not found\n");
      return;
    }
    try {
      const body = await readFile(join(root, entry[0]));
      response.writeHead(200, { "Content-Type": entry[1], "Content-Length": body.length, "Cache-Control": "no-cache" });
      response.end(request.method === "HEAD" ? undefined : body);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("not built: run scripts/web.sh\n");
    }
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => done(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  const folder = args[0] && !args[0].startsWith("--") ? args[0] : "build/web";
  const host = option("--host", "127.0.0.1");
  const port = Number(option("--port", "8080"));
  const server = await servePage(folder, { host, port });
  const shown = host === "0.0.0.0" ? "<this machine's address>" : host;
  console.log(`Runshot: http://${shown}:${server.address().port}/ (Ctrl-C stops)`);
}
