-- Demo branch CENTRO: three hundred client files (most of them active, some applications,
-- removals and rejections), thirty borrower groups of eight members, photos for some clients,
-- notices, risk levels and the prevention parameters. Addresses are of the branch's state, from its
-- catalogues; occupation, company and user ids come from theirs when these are loaded, otherwise 1
-- (or none) stands in for them.

-- Homoclave of the branch when the branch catalogue gives none.
INSERT INTO homoclavesucursal (sucursal, homoclave) VALUES (1, 'CEN') ON CONFLICT (sucursal) DO NOTHING;

DO $demo$
DECLARE
  v_sucursal integer := 1;
  v_promotores text[] := ARRAY['PR1', 'PR2', 'PR3'];
  v_estado integer := 1;
  v_municipios integer[] := ARRAY[1];
  v_colonias integer[] := ARRAY[1];
  v_colmun integer[] := ARRAY[1];
  v_cps integer[] := ARRAY[0];
  v_localidades integer[] := ARRAY[1];
  v_ocupaciones integer[] := ARRAY[1];
  v_empresas integer[] := ARRAY[0];
  v_uno integer;
  v_a integer[];
  v_b integer[];
  v_c integer[];
  v_t text[];
  -- A 60 by 80 JPEG: a grey head and shoulders on a pale blue ground.
  v_foto bytea := decode(
    'ffd8ffe000104a46494600010100000100010000ffdb0043000a07070807060a0808080b0a0a0b0e18100e0d0d0e1d15161118231f2524221f222126'
    '2b372f26293429212230413134393b3e3e3e252e4449433c48373d3e3bffdb0043010a0b0b0e0d0e1c10101c3b2822283b3b3b3b3b3b3b3b3b3b3b3b'
    '3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3b3bffc00011080050003c03012200021101031101ffc400'
    '1f0000010501010101010100000000000000000102030405060708090a0bffc400b5100002010303020403050504040000017d010203000411051221'
    '31410613516107227114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435363738393a434445464748494a53545556'
    '5758595a636465666768696a737475767778797a838485868788898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6'
    'c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9faffc4001f0100030101010101010101010000000000000102030405'
    '060708090a0bffc400b51100020102040403040705040400010277000102031104052131061241510761711322328108144291a1b1c109233352f015'
    '6272d10a162434e125f11718191a262728292a35363738393a434445464748494a535455565758595a636465666768696a737475767778797a828384'
    '85868788898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9ea'
    'f2f3f4f5f6f7f8f9faffda000c03010002110311003f00f52a28a2b5330a28a2800a28a2800a28a2800a28a2803235ad696c14c1010d72c3ea231ea7'
    'dfdbfc9e664d46f6524bddcc72dbb1bc819ce7a76e68d46432ea572e4b1ccad8dd90719e073d38aad40cd0b3d6efad660cd33cc99f99246ce47d4f4a'
    'ebed2ee1beb759e06ca9ea0f553e87deb80ae8fc2721ff00498896c7cac07381d73ed9e9f97b500ce8e8a28a0414514500713add9c96ba9cacc09499'
    '8ba363839e48fc3359f5dfddda437d6ed04eb953d08eaa7d47bd61c9e13e498af38ddc064e833eb9eb8ff22819ce5755e18b3920b59279015f3c8daa'
    '47619e7f1cfe9459f862de098493ca67da72176ed5fc7ae6b72800a28a281051454734d1dbc2d34ce111064b1a00928ae56fbc4d7123edb21e4c631f'
    '33282c7f9803fc2b2dafef1c61aee7619070643d472281d8efa8ae162d5f50858b2de4a4918f9db70fc8e6ba1d2bc431de32c172a229d8e011f75bd0'
    '7b1ff3ed408d9a28a2800ae47c45a89babb36c9feaa0623a9f99bbe7e9d3f3f5aea2ee5682ce699402d1c6cc01e990335e7f40d05145140c28a28a00'
    'ecb41d44dfd96d93fd6c3856392770ec7ebc1fcab52b8ef0dcad1eb08a00c4aaca73e98cff004aec6824ffd9', 'hex');
  v_mujeres text[] := ARRAY['MARÍA', 'GUADALUPE', 'JOSEFINA', 'ROSA MARÍA', 'VERÓNICA', 'ANGÉLICA', 'MÓNICA',
    'BEATRIZ', 'LETICIA', 'ELENA', 'SOFÍA', 'INÉS', 'NOEMÍ', 'RAQUEL', 'LUCÍA', 'DOLORES', 'PATRICIA',
    'YESENIA', 'CLAUDIA', 'ESTHER', 'MARÍA JOSÉ', 'CONCEPCIÓN', 'ASUNCIÓN', 'SAGRARIO'];
  v_hombres text[] := ARRAY['JOSÉ', 'JUAN', 'MIGUEL ÁNGEL', 'JESÚS', 'RAÚL', 'ANDRÉS', 'MARTÍN', 'RUBÉN',
    'HÉCTOR', 'ÓSCAR', 'TOMÁS', 'JOAQUÍN', 'RAMÓN', 'GERMÁN', 'FERNANDO', 'JOSÉ LUIS', 'EFRAÍN'];
  v_apellidos text[] := ARRAY['HERNÁNDEZ', 'GARCÍA', 'MARTÍNEZ', 'LÓPEZ', 'GONZÁLEZ', 'PÉREZ', 'RODRÍGUEZ',
    'SÁNCHEZ', 'RAMÍREZ', 'CRUZ', 'FLORES', 'GÓMEZ', 'DÍAZ', 'VÁZQUEZ', 'JIMÉNEZ', 'MUÑOZ', 'NÚÑEZ',
    'IBÁÑEZ', 'ORDÓÑEZ', 'MÉNDEZ', 'ÁLVAREZ', 'GUTIÉRREZ', 'CASTAÑEDA', 'PEÑA', 'MONTAÑO', 'YÁÑEZ', 'RÍOS',
    'VELÁZQUEZ', 'CHÁVEZ', 'BENÍTEZ', 'SALDAÑA', 'OLIVÁREZ'];
  v_calles text[] := ARRAY['AV. BENITO JUÁREZ', 'MIGUEL HIDALGO', 'JOSÉ MARÍA MORELOS', '5 DE MAYO',
    'INDEPENDENCIA', 'PASEO DE LA REFORMA', 'IGNACIO ALLENDE', 'VICENTE GUERRERO', 'IGNACIO ZARAGOZA',
    'MARIANO MATAMOROS', 'AQUILES SERDÁN', 'LÁZARO CÁRDENAS', 'NIÑOS HÉROES', 'JOSEFA ORTIZ DE DOMÍNGUEZ'];
  v_grupos text[] := ARRAY['LAS MARGARITAS', 'MUJERES DE ÉXITO', 'EL PROGRESO', 'SAN JOSÉ', 'NUEVO AMANECER',
    'LA ESPERANZA', 'LOS GIRASOLES', 'UNIÓN Y FUERZA', 'MANOS TRABAJADORAS', 'SEÑORA DE GUADALUPE',
    'LAS ORQUÍDEAS', 'EMPRENDEDORAS DEL SUR', 'LA MONTAÑA', 'CORAZÓN VALIENTE', 'FUERZA Y ESPERANZA',
    'LAS AZUCENAS', 'SAN MIGUEL ARCÁNGEL', 'MUJERES DEL MAÑANA', 'EL CAMPESINO', 'LAS GAVIOTAS',
    'SOL DE ORIENTE', 'LOS ÁLAMOS', 'LA PALMA', 'TIERRA FÉRTIL', 'LAS GARDENIAS', 'CAMINO REAL',
    'LA CAÑADA', 'ESTRELLA DEL NORTE', 'LAS JACARANDAS', 'RAÍCES'];
  v_horas text[] := ARRAY['09:00', '10:00', '11:00', '12:00', '16:00', '17:00'];
BEGIN
  -- Ids kept by other parts of the system, read from their select functions by column position.
  BEGIN
    EXECUTE 'SELECT s.id FROM ssucursal(NULL) AS s(id, e, m, c, r, n, h, b, esquema)
              WHERE lower(btrim(esquema::text)) = ''centro'' LIMIT 1' INTO v_uno;
    v_sucursal := coalesce(v_uno, v_sucursal);
  EXCEPTION WHEN others THEN NULL;
  END;
  BEGIN
    EXECUTE 'SELECT array_agg(rtrim(u.serie::text) ORDER BY u.serie) FROM susuario(NULL) AS u(serie, sucursal)
              WHERE u.sucursal = $1' INTO v_t USING v_sucursal;
    IF cardinality(v_t) > 0 THEN v_promotores := v_t; END IF;
  EXCEPTION WHEN others THEN NULL;
  END;
  -- Addresses of the branch's own state, read from its catalogues: four of its municipalities, up
  -- to twelve colonias of each with their postal codes, and for each colonia a locality of the same
  -- municipality.
  SELECT s.estado INTO v_estado FROM sucursal s WHERE s.id = v_sucursal;
  SELECT (array_agg(m.municipioid ORDER BY m.municipioid))[1:4] INTO v_municipios
    FROM municipio m WHERE m.estadoid = v_estado AND EXISTS (SELECT 1 FROM colonia c WHERE c.municipioid = m.municipioid);
  SELECT array_agg(c.coloniaid ORDER BY c.coloniaid), array_agg(c.municipioid ORDER BY c.coloniaid),
         array_agg(c.codigopostal ORDER BY c.coloniaid), array_agg(c.localidad ORDER BY c.coloniaid)
    INTO v_colonias, v_colmun, v_cps, v_localidades
    FROM unnest(v_municipios) AS u(m),
         LATERAL (SELECT k.coloniaid, k.municipioid, k.codigopostal,
                         (SELECT l.localidadid FROM localidad l WHERE l.municipioid = k.municipioid
                           ORDER BY l.localidadid OFFSET k.coloniaid % 2 LIMIT 1) AS localidad
                    FROM colonia k WHERE k.municipioid = u.m ORDER BY k.coloniaid LIMIT 12) c;
  IF v_estado IS NULL OR v_colonias IS NULL OR array_position(v_localidades, NULL) IS NOT NULL THEN
    RAISE EXCEPTION 'El estado de la sucursal % no tiene municipios, colonias y localidades en el catálogo', v_sucursal;
  END IF;
  BEGIN
    EXECUTE 'SELECT (array_agg(o.id ORDER BY o.id))[1:40] FROM socupacion(NULL) AS o(id)' INTO v_a;
    IF cardinality(v_a) > 0 THEN v_ocupaciones := v_a; END IF;
  EXCEPTION WHEN others THEN NULL;
  END;
  BEGIN
    EXECUTE 'SELECT (array_agg(e.id ORDER BY e.id))[1:10] FROM sempresa(NULL) AS e(id)' INTO v_a;
    IF cardinality(v_a) > 0 THEN v_empresas := v_a; END IF;
  EXCEPTION WHEN others THEN NULL;
  END;

  -- The clients. 1 to 240 are the women of the groups; 241 to 300 individual clients, among them
  -- applications and rejections. Every tenth applied this month; every 29th was removed.
  CREATE TEMP TABLE demo_cliente ON COMMIT DROP AS
  SELECT i,
         CASE WHEN i <= 240 OR i % 2 = 0 THEN 1 ELSE 0 END AS sexo,
         CASE WHEN i % 10 = 0 THEN current_date - (i % 20)
              ELSE current_date - 30 - (i * 37 % 540) END AS fechasolicitud,
         date '1958-03-01' + (i * 1237 % 16000) AS fechanacimiento,
         CASE WHEN i % 29 = 0 THEN 3
              WHEN i > 240 AND i % 5 = 0 THEN 1 WHEN i > 240 AND i % 7 = 0 THEN 4 ELSE 2 END AS estatus,
         v_apellidos[1 + (i * 7) % cardinality(v_apellidos)] AS paterno,
         v_apellidos[1 + (i * 13 + 5) % cardinality(v_apellidos)] AS materno,
         1 + (i * 5) % cardinality(v_colonias) AS domicilio
    FROM generate_series(1, 300) AS i;
  ALTER TABLE demo_cliente ADD COLUMN nombre text, ADD COLUMN estadocivil integer;
  UPDATE demo_cliente SET
    nombre = CASE WHEN sexo = 1 THEN v_mujeres[1 + (i * 11) % cardinality(v_mujeres)]
                  ELSE v_hombres[1 + (i * 3) % cardinality(v_hombres)] END,
    estadocivil = CASE WHEN i > 240 AND i % 4 IN (1, 2) THEN 2 ELSE 1 + (i * 5) % 6 END;

  INSERT INTO cliente (sucursal, promotor, usuario, medioentero, motivoingreso, municipionacimiento,
    estadonacimiento, tipovivienda, regimenbienes, estadocivil, tipocliente, tipopersona, estatus, localidad,
    colonia, municipio, estado, ocupacion, nivelestudios, conyuge, empresa, ocupacionconyuge, empresaconyuge,
    nosolicitud, fechasolicitud, clave, nombre, paterno, materno, telefonocasa, telefonotrabajo, celular,
    telefonorecados, fechanacimiento, edad, rfc, curp, ife, correo, calle, noexterior, nointerior, entrecalles,
    referencia, cp, sexo, tiempovivienda, ingresomensual, ingresoextra, gastomensual, dependientes,
    edadesdependientes, compromisoahorro, periodoahorro, negociopropio, horariotrabajo, horariodomicilio, puesto,
    observaciones, gastoalimentos, gastoluz, gastoagua, gastorenta, motivobaja)
  SELECT v_sucursal, v_promotores[1 + d.i % cardinality(v_promotores)], v_promotores[1],
         1 + d.i % 7, CASE WHEN d.i <= 240 THEN 3 ELSE 1 + d.i % 5 END,
         v_colmun[d.domicilio], v_estado, 1 + d.i % 5, CASE WHEN d.estadocivil = 2 THEN 2 + d.i % 2 ELSE 1 END,
         d.estadocivil, CASE WHEN d.i % 17 = 0 THEN 2 ELSE 1 END, CASE WHEN d.i % 19 = 0 THEN 3 ELSE 1 END,
         d.estatus, v_localidades[d.domicilio], v_colonias[d.domicilio],
         v_colmun[d.domicilio], v_estado, v_ocupaciones[1 + d.i % cardinality(v_ocupaciones)], 1 + d.i % 7, 0,
         CASE WHEN d.i % 4 = 0 THEN v_empresas[1 + d.i % cardinality(v_empresas)] ELSE 0 END, 0, 0,
         fnosolicitudsiguiente(), d.fechasolicitud,
         CASE WHEN d.estatus IN (2, 3) THEN fclaveclientesiguiente(v_sucursal) ELSE ' ' END,
         d.nombre, d.paterno, d.materno,
         '55' || lpad((d.i * 7919 % 100000000)::text, 8, '0'), '', '55' || lpad((d.i * 104729 % 100000000)::text, 8, '0'), '',
         d.fechanacimiento, date_part('year', age(current_date, d.fechanacimiento))::integer,
         upper(translate(left(d.paterno, 2) || left(d.materno, 1) || left(d.nombre, 1), 'ÁÉÍÓÚÑÜ', 'AEIOUXU'))
           || to_char(d.fechanacimiento, 'YYMMDD') || chr(65 + d.i % 26) || chr(65 + (d.i * 3) % 26) || (d.i % 10),
         upper(translate(left(d.paterno, 2) || left(d.materno, 1) || left(d.nombre, 1), 'ÁÉÍÓÚÑÜ', 'AEIOUXU'))
           || to_char(d.fechanacimiento, 'YYMMDD') || CASE WHEN d.sexo = 1 THEN 'M' ELSE 'H' END || 'DFRN'
           || chr(65 + d.i % 26) || (d.i % 10),
         lpad((d.i * 982451 % 10000000000000)::text, 13, '0'), '',
         v_calles[1 + d.i % cardinality(v_calles)], (1 + d.i * 17 % 350)::text,
         CASE WHEN d.i % 6 = 0 THEN chr(65 + d.i % 4) ELSE '' END,
         v_calles[1 + (d.i + 3) % cardinality(v_calles)] || ' Y ' || v_calles[1 + (d.i + 5) % cardinality(v_calles)],
         CASE d.i % 4 WHEN 0 THEN 'FRENTE A LA IGLESIA' WHEN 1 THEN 'CASA DE DOS PISOS, PORTÓN VERDE'
                      WHEN 2 THEN 'JUNTO A LA TIENDA DE ABARROTES' ELSE 'A UNA CUADRA DEL MERCADO' END,
         coalesce(v_cps[d.domicilio], 0), d.sexo, (1 + d.i % 15) || ' AÑOS',
         3500 + (d.i * 733 % 12000), CASE WHEN d.i % 3 = 0 THEN 500 + d.i * 7 % 2000 ELSE 0 END,
         2000 + (d.i * 311 % 6000), d.i % 5, CASE d.i % 5 WHEN 0 THEN '' WHEN 1 THEN '8' WHEN 2 THEN '5, 9'
                                                          WHEN 3 THEN '3, 7, 12' ELSE '2, 4, 10, 15' END,
         100 + (d.i % 10) * 50, 1 + d.i % 4, CASE WHEN d.i <= 240 THEN 1 ELSE d.i % 2 END,
         '09:00 A 18:00', '19:00 A 08:00', CASE WHEN d.i <= 240 THEN 'COMERCIANTE' ELSE 'EMPLEADO(A)' END,
         CASE WHEN d.i % 9 = 0 THEN 'CLIENTE PUNTUAL EN SUS PAGOS' ELSE '' END,
         1200 + d.i % 800, 250 + d.i % 200, 120 + d.i % 100, CASE WHEN d.i % 5 = 1 THEN 1500 ELSE 0 END,
         CASE WHEN d.estatus = 3 THEN 1 + d.i % 6 ELSE 0 END
    FROM demo_cliente d
   ORDER BY d.i;

  -- Their history: the application, then what followed it.
  INSERT INTO clienteestatus (cliente, fecha, estatus, motivobaja, usuario)
  SELECT c.id, c.fechasolicitud, CASE WHEN c.estatus IN (1, 4) THEN 1 ELSE 2 END, 0, c.usuario
    FROM cliente c
   UNION ALL
  SELECT c.id, least(current_date, c.fechasolicitud + 20), c.estatus, c.motivobaja, c.usuario
    FROM cliente c WHERE c.estatus IN (3, 4);

  -- Spouses: the married individual clients come in couples (the 4k+1st and the 4k+2nd).
  SELECT min(id) - 1 INTO v_uno FROM cliente;
  UPDATE cliente c SET conyuge = s.id, nombreconyuge = s.nombre, paternoconyuge = s.paterno,
                       maternoconyuge = s.materno
    FROM cliente s
   WHERE c.id - v_uno > 240 AND c.estadocivil = 2 AND s.estadocivil = 2
     AND s.id = CASE (c.id - v_uno) % 4 WHEN 1 THEN c.id + 1 WHEN 2 THEN c.id - 1 END;

  -- Thirty groups of eight members; in even groups the eighth member left, and so did the removed.
  INSERT INTO grupo (sucursal, nombre, integrantes, horapago)
  SELECT v_sucursal, v_grupos[g], 8, v_horas[1 + g % cardinality(v_horas)] FROM generate_series(1, 30) AS g;
  INSERT INTO integrante (cliente, grupo, numero, activo)
  SELECT c.id, g.id, (r.n - 1) % 8 + 1,
         CASE WHEN ((r.n - 1) % 8 = 7 AND g.n % 2 = 0) OR c.estatus = 3 THEN 0 ELSE 1 END
    FROM (SELECT id, row_number() OVER (ORDER BY id) AS n FROM cliente) r
    JOIN cliente c ON c.id = r.id
    JOIN (SELECT id, row_number() OVER (ORDER BY id) AS n FROM grupo) g ON g.n = (r.n - 1) / 8 + 1
   WHERE r.n <= 240;

  -- A photo for every fifteenth client: the server's own large object, readable by every user.
  PERFORM ifoto(lo_from_bytea(0, v_foto), c.id)
     FROM cliente c WHERE c.id % 15 = 0;

  -- Notices: current ones, one past its validity date and one taken out of force.
  INSERT INTO tablon (sucursal, serie, cliente, fecha, texto, vigencia, fechavigencia)
  SELECT v_sucursal, c.promotor, c.id, current_date - n.dias, n.texto, n.vigencia, current_date + n.vence
    FROM (VALUES (1, 3, 'PRESENTAR COMPROBANTE DE DOMICILIO ACTUALIZADO', 1, 30),
                 (2, 10, 'PAGO ATRASADO DEL GRUPO: PASAR CON LA PROMOTORA ANTES DE OPERAR', 1, 15),
                 (3, 40, 'ACTUALIZAR IDENTIFICACIÓN OFICIAL (INE VENCIDA)', 1, -5),
                 (4, 2, 'FELICITAR: CUMPLIÓ SU TERCER CICLO DE CRÉDITO SIN ATRASOS', 1, 60),
                 (5, 20, 'REVISAR FIRMA DEL AVAL EN EL PAGARÉ', 0, 10),
                 (6, 1, 'CITA CON EL GERENTE EL PRÓXIMO LUNES', 1, 7),
                 (7, 5, 'ENTREGAR ESTADO DE CUENTA DE AHORRO', 1, 20),
                 (8, 15, 'SOLICITÓ AUMENTO DE MONTO PARA EL SIGUIENTE CICLO', 1, 45),
                 (9, 60, 'VERIFICAR REFERENCIAS PERSONALES', 1, -30),
                 (10, 4, 'DOCUMENTACIÓN COMPLETA: LISTA PARA COMITÉ', 1, 25),
                 (11, 8, 'CAMBIO DE NÚMERO CELULAR PENDIENTE DE CONFIRMAR', 1, 12),
                 (12, 0, 'NO RECIBIR DEPÓSITOS DE TERCEROS SIN AUTORIZACIÓN', 1, 90)) AS n(k, dias, texto, vigencia, vence)
    JOIN cliente c ON c.id = (SELECT min(id) FROM cliente) + n.k * 7;

  -- Risk levels of the active clients: most low, some medium, a few high.
  INSERT INTO clientepld (cliente, nivelriesgo)
  SELECT c.id, CASE WHEN c.id % 37 = 0 THEN 3 WHEN c.id % 7 = 0 THEN 2 ELSE 1 END
    FROM cliente c WHERE c.estatus = 2;
END;
$demo$;

-- The institution's prevention parameters, when it has none yet.
INSERT INTO parametropld (claveorgano, nombreagente, paternoagente, maternoagente, rfcagente, curpagente,
                          montousd, claveentidad)
SELECT '001002', 'MARÍA ELENA', 'RAMÍREZ', 'GÓMEZ', 'RAGM800101AB1', 'RAGM800101MDFMMR09', 7500.00, '29-012'
 WHERE NOT EXISTS (SELECT 1 FROM parametropld);
