// Types of Lumora's page requests (docs/page-api.md) and of sdk/lumora.js.

/** A request that ignores its parameters. */
type Ignored = { params?: unknown };

/** The answer of "kiosk.environment". */
export interface LumoraEnvironment {
  sessionType: "x11" | "wayland" | "other";
  monitors: number;
  /** "" on bare hardware, else the hypervisor, e.g. "kvm" or "vmware". */
  virtualMachine: string;
  remoteSession: boolean;
  /** Prohibited programs (screen recorders, remote control) running now. */
  screenSharing: string[];
  lockdown: {
    fullScreen: boolean;
    keyboard: "held" | "not held";
  };
}

/**
 * Every request the kiosk answers: its parameters and its reply as
 * lumora.query resolves it. `never`: the request is never answered.
 */
export interface LumoraRequests {
  "kiosk.exit": Ignored & { reply: never };
  "kiosk.home": Ignored & { reply: never };
  "kiosk.clearClipboard": Ignored & { reply: never };
  "kiosk.version": Ignored & { reply: string };
  "kiosk.platformVersion": Ignored & { reply: string };
  "kiosk.isKioskEnabled": Ignored & { reply: true };
  /** Answered only with 1101, when the parameter is no boolean. */
  "kiosk.accessibilityMode": { params: boolean; reply: never };
  /** The answer in Base64, or "" when the challenge cannot be answered. */
  "kiosk.challengeKiosk": {
    params: { challenge: string; iv: string };
    reply: string;
  };
  /** "Hostname: …\r\n" then "IP Address: …\r\n" lines. */
  "kiosk.networkInfo": Ignored & { reply: string };
  /** The applications running beside the kiosk. */
  "kiosk.ps": Ignored & { reply: string[] };
  /** The session, the machine and the lockdown, as the kiosk sees them. */
  "kiosk.environment": Ignored & { reply: LumoraEnvironment };
  /** The URL to GET (http or https); the reply is the response body. */
  "kiosk.testMonitor": { params: string; reply: string };
  "kiosk.logTestMonitorEvent": {
    params: { testMonitorUrl: string; event: string };
    reply: true;
  };
  /** The hidden test-monitor page's report; of no use to test pages. */
  "kiosk.loggedTestMonitorEvent": {
    params: { query_id: number; success: boolean };
    reply: true;
  };
  "kiosk.restart": Ignored & { reply: true };
  "kiosk.clearcache": Ignored & { reply: true };
  /** For the kiosk's error page: whether a site is waited for. */
  "kiosk.reconnectState": Ignored & {
    reply: {
      waiting: boolean;
      formSubmission: boolean;
      siteAnswers: boolean;
      /** Null while a check or a load is under way, or none follows. */
      nextCheckSeconds: number | null;
    };
  };
  /** False when no address waits; otherwise that address loads. */
  "kiosk.reconnectNow": Ignored & { reply: false };

  "storage.setItem": { params: { key: string; value: string }; reply: true };
  "storage.getItem": { params: string; reply: string };
  /** False when there was no such item. */
  "storage.removeItem": { params: string; reply: boolean };
  /** An integer position, from 0. */
  "storage.key": { params: number; reply: string };
  "storage.length": Ignored & { reply: number };
  /** False when an item could not be removed. */
  "storage.clear": Ignored & { reply: boolean };

  /** The step (default 0.5); the reply is the new scale minus one. */
  "zoom.zoomIn": { params?: number | null; reply: number };
  "zoom.zoomOut": { params?: number | null; reply: number };
  "zoom.reset": Ignored & { reply: number };
  "zoom.zoomLevel": Ignored & { reply: number };

  "tts.startSpeaking": { params: string; reply: true };
  "tts.pause": Ignored & { reply: true };
  "tts.resume": Ignored & { reply: true };
  "tts.stop": Ignored & { reply: true };
  /** An integer, 0 to 100. */
  "tts.setVolume": { params: number; reply: true };
  /** An integer, -10 to 10. */
  "tts.setRate": { params: number; reply: true };
  /** Fails with 3100 when there is no such voice. */
  "tts.setVoiceName": { params: string; reply: true };
  /** Always fails with 3101. */
  "tts.setLanguage": { params: number; reply: never };
  /**
   * Milliseconds to wait at most (whole seconds count; 0: no limit);
   * true when speech ended, false when the time ran out.
   */
  "tts.waitUntilDone": { params?: number | null; reply: boolean };
}

export type LumoraRequestName = keyof LumoraRequests;
export type LumoraParams<K extends LumoraRequestName> =
  LumoraRequests[K]["params"];
export type LumoraReply<K extends LumoraRequestName> =
  LumoraRequests[K]["reply"];

/** The parameters argument: optional where the request allows none. */
type ParamsArgument<K extends LumoraRequestName> =
  undefined extends LumoraParams<K>
    ? [params?: LumoraParams<K>]
    : [params: LumoraParams<K>];

/** Codes of docs/page-api.md; -1 for an unknown or cancelled query. */
export type LumoraFailureCode =
  | -1
  | 1101
  | 1102
  | 1200
  | 1201
  | 1202
  | 1300
  | 3100
  | 3101
  | 4001
  | 4002
  | 4003
  | 4100;

/** A failure reply: what lumora.query and lumora.watch reject with. */
export interface QueryError extends Error {
  readonly name: "QueryError";
  /** A LumoraFailureCode for the kiosk's requests. */
  readonly code: number;
}

export interface QueryErrorConstructor {
  new (code: number, message: string): QueryError;
  readonly prototype: QueryError;
}

/** The replies of a persistent query; return() cancels it. */
export interface LumoraWatch<T> extends AsyncIterableIterator<T> {
  next(): Promise<IteratorResult<T, undefined>>;
  return<R>(value?: R): Promise<IteratorReturnResult<R | undefined>>;
}

export interface Lumora {
  /**
   * Sends `name` with `params` as JSON (no parameters when left out).
   * Resolves with the parsed reply (the text itself for kiosk.testMonitor
   * or a reply that is not JSON); rejects with a QueryError, or with an
   * Error when the page is not inside Lumora.
   */
  query<K extends LumoraRequestName>(
    name: K,
    ...params: ParamsArgument<K>
  ): Promise<LumoraReply<K>>;
  /** Any other name: the kiosk fails it with -1. */
  query<N extends string>(
    name: N extends LumoraRequestName ? never : N,
    params?: unknown
  ): Promise<unknown>;

  /**
   * Sends a persistent query at once and iterates over its replies; a
   * failure rejects the next read and ends the iteration. Throws when the
   * page is not inside Lumora. No request of the kiosk answers more than
   * once.
   */
  watch<K extends LumoraRequestName>(
    name: K,
    ...params: ParamsArgument<K>
  ): LumoraWatch<LumoraReply<K>>;
  watch<N extends string>(
    name: N extends LumoraRequestName ? never : N,
    params?: unknown
  ): LumoraWatch<unknown>;

  readonly QueryError: QueryErrorConstructor;
  /** Whether window.cefQuery was there when lumora.js ran. */
  readonly available: boolean;
}

/** The bridge itself, as the kiosk gives it to every page. */
export interface CefQueryOptions {
  request: string;
  persistent?: boolean;
  onSuccess?: (reply: string) => void;
  onFailure?: (code: number, message: string) => void;
}

declare global {
  interface Window {
    lumora: Lumora;
    cefQuery(options: CefQueryOptions): number;
    /** True when the query was still open. */
    cefQueryCancel(id: number): boolean;
  }
  const lumora: Lumora;
}
