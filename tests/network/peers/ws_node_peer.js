// npm ws echo server on 127.0.0.1 (TLS when a certificate and key are
// given); prints its port first.
const fs = require('fs');
const path = require('path');
const modules = process.argv[2];
const { WebSocketServer } = require(path.join(modules, 'node_modules', 'ws'));
let server;
if (process.argv.length >= 5) {
  server = require('https').createServer(
      { cert: fs.readFileSync(process.argv[3]), key: fs.readFileSync(process.argv[4]) });
} else {
  server = require('http').createServer();
}
const wss = new WebSocketServer({ server });
wss.on('connection', (ws) => {
  ws.on('message', (data, isBinary) => {
    if (!isBinary && data.toString() === 'close') return ws.close(1000);
    ws.send(data, { binary: isBinary });
  });
});
server.listen(0, '127.0.0.1', () => console.log(server.address().port));
setTimeout(() => process.exit(0), 120000);
