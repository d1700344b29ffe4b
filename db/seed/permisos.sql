-- The modules that open each function a user of the system may execute (interno.funcionmodulo).
-- A function in public with no line here is refused to every user; ARRAY[]::integer[] opens it to
-- every user and is kept for the login and the reference caches the program loads at login.
-- The third argument, when given, is the action a refusal names ("No tiene permiso para ...").
-- function | modules | action

-- The table holds what this file says, no more: a function dropped from here is refused again.
DELETE FROM interno.funcionmodulo;

-- Login, session checks and the permission question.
SELECT interno.fdefinepermiso('flogin', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('fversionvalida', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('serverdate', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('fbuscaserie', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('fpermisomodulo', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('sfuncionmodulo', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('spermisomodulo', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('susuario', ARRAY[]::integer[]);

-- The reference caches read at login. Those that hold the institution's data rather than a
-- catalogue (groups, members, notices, bank accounts, companies, prevention parameters, clients,
-- loans) answer only a user whose modules show their rows (interno.fvedatosde), and nothing to
-- the others, so that every user still logs in.
SELECT interno.fdefinepermiso('scalificacionburo', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('scatalogo', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('scatalogolike', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('schequera', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('sclasificacioncredito', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('sclasificacionproducto', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('scliente', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('scolonia', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('scondicionpago', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('sdepartamento', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('sempresa', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('sestado', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('sestadocivil', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('sestatuscliente', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('sestatuscontrato', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('sestatusprestamo', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('sfinalidad', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('sformula', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('sgrupo', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('sinhabil', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('sinstrumento', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('sintegrante', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('slocalidad', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('smedioseentero', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('smodulo', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('smotivobaja', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('smotivoingreso', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('smunicipio', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('snivelestudio', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('snivelriesgo', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('socupacion', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('sparametropld', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('spersona', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('sprestamo', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('sproductoa', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('sproductop', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('sregimenbienes', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('sregion', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('ssucursal', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('stablon', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('stipoasentamiento', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('stipocliente', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('stipogarantia', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('stipointegrante', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('stipotablaamortizacion', ARRAY[]::integer[]);
SELECT interno.fdefinepermiso('stipovivienda', ARRAY[]::integer[]);

-- Administration.
SELECT interno.fdefinepermiso('isucursalc', ARRAY[101], 'dar de alta sucursales');
SELECT interno.fdefinepermiso('usucursalc', ARRAY[101], 'modificar sucursales');
SELECT interno.fdefinepermiso('dsucursalc', ARRAY[101], 'eliminar sucursales');
SELECT interno.fdefinepermiso('iusuario', ARRAY[102], 'dar de alta usuarios');
SELECT interno.fdefinepermiso('iusuarioc', ARRAY[102], 'dar de alta usuarios');
SELECT interno.fdefinepermiso('uusuario', ARRAY[102], 'modificar usuarios');
SELECT interno.fdefinepermiso('uusuarioc', ARRAY[102], 'modificar usuarios');
SELECT interno.fdefinepermiso('iusuarioenpostgres', ARRAY[102], 'dar de alta usuarios');
SELECT interno.fdefinepermiso('iusuarioenpostgresc', ARRAY[102], 'dar de alta usuarios');
SELECT interno.fdefinepermiso('uusuarioenpostgres', ARRAY[102], 'modificar usuarios');
SELECT interno.fdefinepermiso('uusuarioenpostgresc', ARRAY[102], 'modificar usuarios');
SELECT interno.fdefinepermiso('ipermisomodulo', ARRAY[102], 'cambiar permisos de usuarios');
SELECT interno.fdefinepermiso('ipermisomoduloc', ARRAY[102]);
SELECT interno.fdefinepermiso('upermisomodulo', ARRAY[102], 'cambiar permisos de usuarios');
SELECT interno.fdefinepermiso('dpermisomodulo', ARRAY[102], 'cambiar permisos de usuarios');
SELECT interno.fdefinepermiso('fseriesiguiente', ARRAY[102]);
SELECT interno.fdefinepermiso('susuariopassword', ARRAY[102], 'consultar usuarios');
SELECT interno.fdefinepermiso('rlogacceso', ARRAY[102], 'consultar la bitácora de accesos');
SELECT interno.fdefinepermiso('sconexionesactivas', ARRAY[103], 'consultar las conexiones activas');
SELECT interno.fdefinepermiso('iinhabil', ARRAY[104]);
SELECT interno.fdefinepermiso('uinhabil', ARRAY[104]);
SELECT interno.fdefinepermiso('dinhabil', ARRAY[104]);
SELECT interno.fdefinepermiso('icolonia', ARRAY[106]);
SELECT interno.fdefinepermiso('icoloniac', ARRAY[106]);
SELECT interno.fdefinepermiso('ucolonia', ARRAY[106]);
SELECT interno.fdefinepermiso('ucoloniac', ARRAY[106]);
SELECT interno.fdefinepermiso('imunicipio', ARRAY[107]);
SELECT interno.fdefinepermiso('imunicipioc', ARRAY[107]);
SELECT interno.fdefinepermiso('umunicipio', ARRAY[107]);
SELECT interno.fdefinepermiso('umunicipioc', ARRAY[107]);
SELECT interno.fdefinepermiso('ractusuario', ARRAY[108], 'consultar las actividades de los usuarios');
SELECT interno.fdefinepermiso('ucambiopassword', ARRAY[109]);

-- Client look-ups shared by the user editor, the client files, the cash desk and the loans.
SELECT interno.fdefinepermiso('fclientexclave', ARRAY[102, 200, 204, 301, 307, 308, 309, 310, 312, 501, 502, 503, 701,
                                                      702, 800, 801, 802, 804, 805, 806, 1101]);
SELECT interno.fdefinepermiso('fbuscaclavecliente', ARRAY[102, 200, 501]);
SELECT interno.fdefinepermiso('sbusquedacliente', ARRAY[102, 200, 201, 204, 301, 307, 308, 312, 501, 502, 503, 701, 702,
                                                        800, 801, 802, 804, 805, 806, 1101]);

-- Clients, groups and companies.
SELECT interno.fdefinepermiso('icliente', ARRAY[200]);
SELECT interno.fdefinepermiso('ucliente', ARRAY[200]);
SELECT interno.fdefinepermiso('ifoto', ARRAY[200]);
SELECT interno.fdefinepermiso('dfoto', ARRAY[200]);
SELECT interno.fdefinepermiso('sfoto', ARRAY[200]);
SELECT interno.fdefinepermiso('sfotoimagen', ARRAY[200]);
SELECT interno.fdefinepermiso('fclaveclientesiguiente', ARRAY[200]);
SELECT interno.fdefinepermiso('fnosolicitudsiguiente', ARRAY[200]);
SELECT interno.fdefinepermiso('fultimomotivobajaid', ARRAY[200]);
SELECT interno.fdefinepermiso('igrupo', ARRAY[201]);
SELECT interno.fdefinepermiso('ugrupo', ARRAY[201]);
SELECT interno.fdefinepermiso('iintegrante', ARRAY[201]);
SELECT interno.fdefinepermiso('uintegrante', ARRAY[201]);
SELECT interno.fdefinepermiso('iempresa', ARRAY[202]);
SELECT interno.fdefinepermiso('uempresa', ARRAY[202]);
SELECT interno.fdefinepermiso('dempresa', ARRAY[202]);

-- Savings and investments.
SELECT interno.fdefinepermiso('iproductopc', ARRAY[300]);
SELECT interno.fdefinepermiso('uproductopc', ARRAY[300]);
SELECT interno.fdefinepermiso('dproductopc', ARRAY[300]);
SELECT interno.fdefinepermiso('icontrato', ARRAY[204]);
SELECT interno.fdefinepermiso('ucontrato', ARRAY[204]);
SELECT interno.fdefinepermiso('ibeneficiario', ARRAY[204]);
SELECT interno.fdefinepermiso('ubeneficiario', ARRAY[204]);
SELECT interno.fdefinepermiso('dbeneficiario', ARRAY[204]);
SELECT interno.fdefinepermiso('scontrato', ARRAY[204]);
SELECT interno.fdefinepermiso('sbeneficiarios', ARRAY[204]);

-- Cash desk.
SELECT interno.fdefinepermiso('utransaccionid', ARRAY[301, 312]);
SELECT interno.fdefinepermiso('ffacturasiguiente', ARRAY[301, 312]);
SELECT interno.fdefinepermiso('fdeposito', ARRAY[301, 312]);
SELECT interno.fdefinepermiso('fretiro', ARRAY[301, 312]);
SELECT interno.fdefinepermiso('ufoliocliente', ARRAY[301, 312]);
SELECT interno.fdefinepermiso('fdispersacredito', ARRAY[301, 312]);
SELECT interno.fdefinepermiso('fabonoprestamo', ARRAY[301, 312]);
SELECT interno.fdefinepermiso('itabulacion', ARRAY[301, 312]);
SELECT interno.fdefinepermiso('rfoliot', ARRAY[301, 312]);
SELECT interno.fdefinepermiso('uamortizacion', ARRAY[301, 312]);
SELECT interno.fdefinepermiso('samortizaciones', ARRAY[301, 312, 315]);
SELECT interno.fdefinepermiso('iautorizacion', ARRAY[316], 'otorgar autorizaciones');
SELECT interno.fdefinepermiso('uautorizacionestatus', ARRAY[301, 312]);
SELECT interno.fdefinepermiso('sautorizacion', ARRAY[301, 312, 315, 316]);

-- Loan products and loans.
SELECT interno.fdefinepermiso('iproductoac', ARRAY[500]);
SELECT interno.fdefinepermiso('uproductoac', ARRAY[500]);
SELECT interno.fdefinepermiso('dproductoac', ARRAY[500]);
SELECT interno.fdefinepermiso('fsimuladorprestamo', ARRAY[203]);
SELECT interno.fdefinepermiso('iprestamo', ARRAY[501]);
SELECT interno.fdefinepermiso('uprestamo', ARRAY[501]);
SELECT interno.fdefinepermiso('dprestamo', ARRAY[501]);
SELECT interno.fdefinepermiso('iaval', ARRAY[501]);
SELECT interno.fdefinepermiso('uaval', ARRAY[501]);
SELECT interno.fdefinepermiso('daval', ARRAY[501]);
SELECT interno.fdefinepermiso('igarantia', ARRAY[501]);
SELECT interno.fdefinepermiso('ugarantia', ARRAY[501]);
SELECT interno.fdefinepermiso('dgarantia', ARRAY[501]);
SELECT interno.fdefinepermiso('fprestamosiguiente', ARRAY[501]);
SELECT interno.fdefinepermiso('fnosolicitudprestamosiguiente', ARRAY[501]);
-- 316: the authorisation reads the loan it authorises, with its guarantors and guarantees.
SELECT interno.fdefinepermiso('savales', ARRAY[309, 316, 501, 800]);
SELECT interno.fdefinepermiso('sgarantias', ARRAY[309, 316, 501, 800]);

-- Collections.
SELECT interno.fdefinepermiso('itablon', ARRAY[802]);
SELECT interno.fdefinepermiso('utablon', ARRAY[802]);
SELECT interno.fdefinepermiso('ftablon', ARRAY[301, 312, 800, 802]);

-- General ledger.
SELECT interno.fdefinepermiso('icatalogo', ARRAY[600]);
SELECT interno.fdefinepermiso('icatalogoc', ARRAY[600]);
SELECT interno.fdefinepermiso('ucatalogo', ARRAY[600]);
SELECT interno.fdefinepermiso('ucatalogoc', ARRAY[600]);
SELECT interno.fdefinepermiso('dcatalogoc', ARRAY[600]);
SELECT interno.fdefinepermiso('ipoliza', ARRAY[401, 601]);
SELECT interno.fdefinepermiso('upoliza', ARRAY[401, 601]);
SELECT interno.fdefinepermiso('imovipoliza', ARRAY[401, 601]);
SELECT interno.fdefinepermiso('umovipoliza', ARRAY[401, 601]);
SELECT interno.fdefinepermiso('dmovipoliza', ARRAY[401, 601]);
SELECT interno.fdefinepermiso('fnopolizasiguiente', ARRAY[401, 601]);
SELECT interno.fdefinepermiso('fcuadrada', ARRAY[401, 601]);
SELECT interno.fdefinepermiso('fperiodoid', ARRAY[401, 601]);
-- 608 and 623 open a voucher from the ledger of an account.
SELECT interno.fdefinepermiso('spoliza', ARRAY[401, 601, 608, 623]);
SELECT interno.fdefinepermiso('smovipoliza', ARRAY[401, 601, 608, 623]);
SELECT interno.fdefinepermiso('spolizas', ARRAY[601]);
SELECT interno.fdefinepermiso('pcancelapoliza', ARRAY[601]);
SELECT interno.fdefinepermiso('pcopiapoliza', ARRAY[601]);
SELECT interno.fdefinepermiso('speriodos', ARRAY[602]);
SELECT interno.fdefinepermiso('pabreperiodo', ARRAY[602]);
SELECT interno.fdefinepermiso('pcierraperiodo', ARRAY[602]);
-- The server's own voucher writer: each area's writers call it inside their operation (a cash
-- folio's voucher is written by the folio's writers, a manual one by the ledger's); no user may
-- call it alone.
SELECT interno.fdefinepasointerno('fregistrapoliza');
-- Steps of other writers and reports, which no dialog calls alone: the schedule engine of the
-- loan writers and the simulator, the kept period balances of the financial statements.
SELECT interno.fdefinepasointerno('fcalculaamortizacion');
SELECT interno.fdefinepasointerno('pgeneraamortizaciones');
SELECT interno.fdefinepasointerno('fsaldosperiodo');
-- Deletes no dialog offers (an authorisation is spent or left, a group stays): refused to every
-- user until a dialog deletes them and gives them its module.
SELECT interno.fdefinepasointerno('dautorizacion');
SELECT interno.fdefinepasointerno('dgrupo');

-- Treasury.
SELECT interno.fdefinepermiso('ichequera', ARRAY[400]);
SELECT interno.fdefinepermiso('uchequera', ARRAY[400]);
SELECT interno.fdefinepermiso('imovibanco', ARRAY[401]);
SELECT interno.fdefinepermiso('umovibanco', ARRAY[401]);
SELECT interno.fdefinepermiso('pcancelamovibanco', ARRAY[401]);
SELECT interno.fdefinepermiso('fchequesiguiente', ARRAY[401]);
SELECT interno.fdefinepermiso('uconciliado', ARRAY[402]);
SELECT interno.fdefinepermiso('smovibanco', ARRAY[401, 402]);
SELECT interno.fdefinepermiso('spolizamovimiento', ARRAY[401, 601]);

-- Money-laundering prevention.
SELECT interno.fdefinepermiso('iparametropld', ARRAY[1100]);
SELECT interno.fdefinepermiso('uparametropld', ARRAY[1100]);
SELECT interno.fdefinepermiso('iclientepld', ARRAY[1101]);
SELECT interno.fdefinepermiso('uclientepld', ARRAY[1101]);
SELECT interno.fdefinepermiso('sclientepld', ARRAY[1101]);

-- Savings: account opening.
SELECT interno.fdefinepermiso('fcontratosiguiente', ARRAY[204]);
SELECT interno.fdefinepermiso('scontratoxcliente', ARRAY[204, 301, 312, 401, 501]);
SELECT interno.fdefinepermiso('fpagaresofom', ARRAY[204]);

-- Loan products and the product simulator.
SELECT interno.fdefinepermiso('fsimuladorcaptacion', ARRAY[203]);
SELECT interno.fdefinepermiso('fsimuladorprestamoencabezado', ARRAY[203]);
SELECT interno.fdefinepermiso('fsimuladorcaptacionencabezado', ARRAY[203]);
-- Client files (the individual's and the legal person's): age and the RFC/CURP root.
SELECT interno.fdefinepermiso('fedad', ARRAY[200]);
SELECT interno.fdefinepermiso('fcurprfc', ARRAY[200]);
-- Client list: its paper forms; borrower groups; the additions and removals report.
SELECT interno.fdefinepermiso('fsolicitud', ARRAY[200]);
SELECT interno.fdefinepermiso('rgarantialiquida', ARRAY[200]);
SELECT interno.fdefinepermiso('fsolicitudprestamoindividual', ARRAY[200]);
SELECT interno.fdefinepermiso('fchecklistindividual', ARRAY[200]);
SELECT interno.fdefinepermiso('fchecklistgrupal', ARRAY[200]);
SELECT interno.fdefinepermiso('fautorizacionburo', ARRAY[200]);
SELECT interno.fdefinepermiso('fverificaciondomicilio', ARRAY[200]);
SELECT interno.fdefinepermiso('fvisitaocular', ARRAY[200]);
SELECT interno.fdefinepermiso('sintegrantesgrupo', ARRAY[201, 501]);
SELECT interno.fdefinepermiso('fbuscaclienteid', ARRAY[201, 501]);
SELECT interno.fdefinepermiso('rabrclientes', ARRAY[205]);

-- Cash desk window: the withdrawal's loans, the reprint and the receipts of a folio.
SELECT interno.fdefinepermiso('sprestamosvigentes', ARRAY[301, 312]);
SELECT interno.fdefinepermiso('rfichadisperciont', ARRAY[301, 312]);
SELECT interno.fdefinepermiso('rfichaprestamot', ARRAY[301, 312]);
SELECT interno.fdefinepermiso('rfoliogarantiagrupot', ARRAY[301, 312]);

-- Investments: the maturities and their settlement.
SELECT interno.fdefinepermiso('sprocesarvencimientos', ARRAY[700]);
SELECT interno.fdefinepermiso('fretiroinversion', ARRAY[700]);
SELECT interno.fdefinepermiso('rinversiones', ARRAY[702]);
SELECT interno.fdefinepermiso('rsaldosinversiones', ARRAY[701]);
SELECT interno.fdefinepermiso('rpartesocial', ARRAY[306]);
SELECT interno.fdefinepermiso('rsaldomovimientos', ARRAY[307]);

-- Cash desk: loans at the window (disbursements, group payments), the balance inquiries (also
-- opened by the collections inquiry) and the folio cancellation.
SELECT interno.fdefinepermiso('sprestamosxdispersar', ARRAY[301, 312]);
SELECT interno.fdefinepermiso('sprestamosxdispersarg', ARRAY[301, 312]);
SELECT interno.fdefinepermiso('scalculopagogrupo', ARRAY[301, 312]);
SELECT interno.fdefinepermiso('sconsultasaldo', ARRAY[310]);
SELECT interno.fdefinepermiso('sconsultasaldod', ARRAY[310, 800]);
SELECT interno.fdefinepermiso('sconsultasaldoprestamos', ARRAY[301, 309, 312]);
SELECT interno.fdefinepermiso('sconsultasaldoprestamosd', ARRAY[309, 800]);
SELECT interno.fdefinepermiso('sconsultasaldoprestamosdgrupales', ARRAY[800]);
SELECT interno.fdefinepermiso('ftipodefolio', ARRAY[301, 311, 312]);
SELECT interno.fdefinepermiso('fcancelafolio', ARRAY[311], 'cancelar folios');
SELECT interno.fdefinepermiso('fcanceladispercion', ARRAY[311], 'cancelar folios');
-- Loan portfolio reports: balances, loans, recoveries, the loan analytic file and the credit-bureau extract.
SELECT interno.fdefinepermiso('rsaldoprestamos', ARRAY[502]);
SELECT interno.fdefinepermiso('rprestamos', ARRAY[503]);
SELECT interno.fdefinepermiso('rburocredito', ARRAY[504]);
SELECT interno.fdefinepermiso('ranaliticocreditos', ARRAY[635]);
SELECT interno.fdefinepermiso('frecuperacionfecha', ARRAY[804]);
-- Money-laundering prevention: watch lists, client risk levels, alerts, monitoring and the
-- regulator's reports.
SELECT interno.fdefinepermiso('spersonasexpuestas', ARRAY[1103]);
SELECT interno.fdefinepermiso('ilistapld', ARRAY[1103]);
SELECT interno.fdefinepermiso('sclientepldgrid', ARRAY[1101]);
SELECT interno.fdefinepermiso('sanalisisalertas', ARRAY[1102]);
SELECT interno.fdefinepermiso('smonitoreooperaciones', ARRAY[1104]);
SELECT interno.fdefinepermiso('rriesgocomun', ARRAY[1105]);
SELECT interno.fdefinepermiso('ropr', ARRAY[1106]);
SELECT interno.fdefinepermiso('ropi', ARRAY[1107]);
SELECT interno.fdefinepermiso('ropp', ARRAY[1108]);
-- General ledger: the voucher printout's last modifier (the bank movements print theirs too), the fiscal-year close and the balance transfer.
SELECT interno.fdefinepermiso('fultimousuariomodifico', ARRAY[401, 601]);
SELECT interno.fdefinepermiso('speriodocierreejercicio', ARRAY[637]);
SELECT interno.fdefinepermiso('pcierraejercicio', ARRAY[637]);
SELECT interno.fdefinepermiso('ptraspasasaldos', ARRAY[603]);
-- Loan applications: the individual and group application dialogs, the loan list, its forms and
-- its amortisation tables (sintegrantesgrupo and fbuscaclienteid carry 501 on their lines above).
SELECT interno.fdefinepermiso('fcicloprestamo', ARRAY[501]);
SELECT interno.fdefinepermiso('fcalificacionscoring', ARRAY[501]);
SELECT interno.fdefinepermiso('fcalificacionburo', ARRAY[501]);
SELECT interno.fdefinepermiso('freciprocidadsolicitud', ARRAY[501]);
SELECT interno.fdefinepermiso('savalesgrid', ARRAY[501]);
SELECT interno.fdefinepermiso('sintegrantesprestamo', ARRAY[501]);
SELECT interno.fdefinepermiso('fbuscaintegranteid', ARRAY[501]);
SELECT interno.fdefinepermiso('sprestamogrid', ARRAY[501]);
SELECT interno.fdefinepermiso('fpagareindividual', ARRAY[501]);
SELECT interno.fdefinepermiso('fpagaregrupal', ARRAY[501]);
SELECT interno.fdefinepermiso('fcontratoindividual', ARRAY[501]);
SELECT interno.fdefinepermiso('fcontratogrupal', ARRAY[501]);
SELECT interno.fdefinepermiso('fsolicitudgrupal', ARRAY[501]);
SELECT interno.fdefinepermiso('sgeneralesprestamo', ARRAY[501]);
SELECT interno.fdefinepermiso('sgeneralesprestamog', ARRAY[501]);
SELECT interno.fdefinepermiso('samortizacion', ARRAY[501]);
SELECT interno.fdefinepermiso('samortizaciongrupal', ARRAY[501]);
SELECT interno.fdefinepermiso('sregistroprestamo', ARRAY[501]);
-- Financial statements: the trial balance and its ledger (which opens the voucher), the balance
-- sheet as a form, by fiscal year and by branch, the auxiliary movements and the annexes.
SELECT interno.fdefinepermiso('sbalanza', ARRAY[608]);
SELECT interno.fdefinepermiso('sauxiliar', ARRAY[608]);
SELECT interno.fdefinepermiso('fbalance', ARRAY[609]);
SELECT interno.fdefinepermiso('rbalancexejercicio', ARRAY[614]);
SELECT interno.fdefinepermiso('rbalance_sdoperiodo', ARRAY[614]);
SELECT interno.fdefinepermiso('rbalancexsuc', ARRAY[615]);
SELECT interno.fdefinepermiso('rauxiliarmovant', ARRAY[619]);
SELECT interno.fdefinepermiso('ranexosdelcatalogo', ARRAY[621]);

-- The cash count and the cash-desk reports: the count (302), tabulation (303), statistics (304),
-- folios (305), account statement (308), analytic (313) and authorisations (317).
SELECT interno.fdefinepermiso('fremesaanterior', ARRAY[302]);
SELECT interno.fdefinepermiso('rcortecajaresumen', ARRAY[302]);
SELECT interno.fdefinepermiso('rcortecajatabulacion', ARRAY[302]);
SELECT interno.fdefinepermiso('rcortecajadetalle', ARRAY[302]);
SELECT interno.fdefinepermiso('rtabulacion', ARRAY[303]);
SELECT interno.fdefinepermiso('restadistico_ctas', ARRAY[304]);
SELECT interno.fdefinepermiso('rfolios', ARRAY[305]);
SELECT interno.fdefinepermiso('redo_cta', ARRAY[308]);
SELECT interno.fdefinepermiso('ranaliticomovsresumen', ARRAY[313]);
SELECT interno.fdefinepermiso('ranaliticomovstabulacion', ARRAY[313]);
SELECT interno.fdefinepermiso('ranaliticomovsdetalle', ARRAY[313]);
SELECT interno.fdefinepermiso('rautorizaciones', ARRAY[317]);
-- Loan servicing and collections: the balance inquiry (800) with its controls, the collection
-- alert (807) and the portfolio reassignment (506). sconsultasaldod carries 800 on its line above.
SELECT interno.fdefinepermiso('fgrupoxclave', ARRAY[800]);
SELECT interno.fdefinepermiso('fconsultaprestamos', ARRAY[800]);
SELECT interno.fdefinepermiso('fconsultaprestamosgrupales', ARRAY[800]);
SELECT interno.fdefinepermiso('fgrupoprestamo', ARRAY[800]);
SELECT interno.fdefinepermiso('fconsultaamortizacion', ARRAY[800]);
SELECT interno.fdefinepermiso('fconsultaamortizaciongrupal', ARRAY[800]);
SELECT interno.fdefinepermiso('scalculoabonod', ARRAY[800]);
SELECT interno.fdefinepermiso('scalculoabonodgrupal', ARRAY[800]);
SELECT interno.fdefinepermiso('sgeneralesprestamoindividual', ARRAY[800]);
SELECT interno.fdefinepermiso('sgeneralesprestamogrupalcontrol', ARRAY[800]);
SELECT interno.fdefinepermiso('scontrolpagosgrupal', ARRAY[800]);
SELECT interno.fdefinepermiso('scontrolahorro', ARRAY[800]);
SELECT interno.fdefinepermiso('ralerta', ARRAY[807]);
SELECT interno.fdefinepermiso('pcambiapromotorcartera', ARRAY[506], 'reasignar la cartera de un promotor');

-- Treasury: the cheque and the treasury movement report (the bank movement editor's reading of
-- the client's contracts is on scontratoxcliente's line).
SELECT interno.fdefinepermiso('rformatocheque', ARRAY[401]);
SELECT interno.fdefinepermiso('rmovstesoreria', ARRAY[403]);
-- Collection management: the collection items and their cards, the expected collection and the
-- overdue portfolio.
SELECT interno.fdefinepermiso('rgestion', ARRAY[801]);
SELECT interno.fdefinepermiso('fcedulacobranza', ARRAY[801]);
SELECT interno.fdefinepermiso('rcobranzaesperada', ARRAY[805]);
SELECT interno.fdefinepermiso('rcarteravencida', ARRAY[806]);
-- Financial statements: the chart-of-accounts report (618), the journal report (620) and the
-- general ledger (622).
SELECT interno.fdefinepermiso('rcatalogo', ARRAY[618]);
SELECT interno.fdefinepermiso('rdiario', ARRAY[620]);
SELECT interno.fdefinepermiso('rlibrodemayor', ARRAY[622]);

-- Financial statements, second part: the income statement, sources and uses and ratios forms,
-- and the account balances (whose double click opens the ledger).
SELECT interno.fdefinepermiso('fedoresultados', ARRAY[610]);
SELECT interno.fdefinepermiso('rorigen_aplicacion', ARRAY[611]);
SELECT interno.fdefinepermiso('rrazones', ARRAY[613]);
SELECT interno.fdefinepermiso('ssaldoctas', ARRAY[623]);
SELECT interno.fdefinepermiso('sauxiliar', ARRAY[608, 623]);
-- Income statement by fiscal year and by branch, entity statement and figures validation.
SELECT interno.fdefinepermiso('redoresultados_ej', ARRAY[616]);
SELECT interno.fdefinepermiso('redoresultados_suc', ARRAY[617]);
SELECT interno.fdefinepermiso('restadoentidad', ARRAY[606]);
SELECT interno.fdefinepermiso('rvalidacioncifras', ARRAY[636]);

-- Treasury: a bank movement's voucher header, numbered when the movement commits.
SELECT interno.fdefinepermiso('ipolizamovimiento', ARRAY[401]);

-- Large objects: only the photo of a client file makes one, imported by the program as
-- zafre_fotos (which alone may create them, scripts/db); the users of the client files hold it.
DO $$
BEGIN
  PERFORM interno.fcrearolmodulo(200);
  EXECUTE format('GRANT zafre_fotos TO %I', interno.frolmodulo(200));
END $$;
